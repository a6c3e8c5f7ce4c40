/*
 * Runs DOS commands for the tests by writing them into the autoexec section of a throwaway DOSBox
 * configuration and starting DOSBox without screen or sound. A door's exit status does not come
 * back through DOSBox itself: RunAndKeepStatus adds commands that write it to a file on drive T:,
 * and StatusKept reads that file after Run.
 */
#include "dos_machine.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "build_outputs.h"
#include "scratch_dir.h"

namespace doorhop::test {
namespace {

int System(const std::string& command) {
  int status = std::system(command.c_str());
  // A shell that a signal ended has no exit status, so it gives -1, which the callers' comparisons
  // with 0 count as failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                    error);
}

}  // namespace

bool Installed(const char* command) {
  return System(std::string("command -v ") + command + " >/dev/null 2>&1") == 0;
}

std::string DosProgram() { return build::kDosProgram; }

std::string DosTestsMissing(bool needProgram) {
  if (!Installed("dosbox")) return "dosbox is not installed (Debian: dosbox)";
  if (*build::kDosToolsMissing) return build::kDosToolsMissing;
  if (needProgram && *build::kDosMissing) return std::string("no DOS build: ") + build::kDosMissing;
  return "";
}

bool CopyDosProgram(const std::string& directory) {
  return CopyFile(DosProgram(), directory + "/DOORHOP.EXE");
}

bool CopyDosTool(std::string_view name, const std::string& target) {
  return CopyFile(std::string(build::kDosTools) + "/" + std::string(name), target);
}

// IF ERRORLEVEL 1 holds for 1 and above, so a program that ends with 3 is kept as 1.
std::vector<std::string> RunAndKeepStatus(const std::string& program) {
  return {program,
          "IF ERRORLEVEL 1 GOTO FAILED",
          "ECHO 0>T:\\STATUS.TXT",
          "GOTO DONE",
          ":FAILED",
          "ECHO 1>T:\\STATUS.TXT",
          ":DONE"};
}

int StatusKept(const ScratchDir& tools) {
  std::string status = tools.ReadFile("STATUS.TXT");
  return status.empty() || status == "<none>" ? -1 : status[0] - '0';
}

bool DosBox::Run(const std::vector<std::string>& commands, std::string* log) const {
  ScratchDir home;
  std::string config = "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n@echo off\n";
  for (const auto& [letter, directory] : drives) {
    config += std::string("mount ") + letter + " \"" + directory + "\"\n";
  }
  for (const std::string& command : commands) config += command + "\n";
  // Without it DOSBox would stay at its prompt until the timeout. A batch file among the commands
  // needs CALL, or control does not come back to this line.
  config += "exit\n";
  home.WriteFile("dosbox.conf", config);
  // HOME is the scratch directory, so DOSBox looks there for a user's settings; timeout's own
  // status is nonzero when the minute runs out.
  int status = System("cd " + home.path() + " && HOME=" + home.path() +
                      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " +
                      home.At("dosbox.conf") + " </dev/null >dosbox.log 2>&1");
  *log = home.ReadFile("dosbox.log");
  if (status != 0) *log += "\n(DOSBox ended with status " + std::to_string(status) + ")";
  return status == 0;
}

}  // namespace doorhop::test
