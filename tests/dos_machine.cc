#include "dos_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "scratch_dir.h"

namespace doorhop::test {
namespace {

int System(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool Installed(const char* command) {
  return System(std::string("command -v ") + command + " >/dev/null 2>&1") == 0;
}

std::string DosProgram() { return DOORHOP_SOURCE_DIR "/build-dos/DOORHOP.EXE"; }

std::string DosTestsMissing(bool needProgram) {
  if (!Installed("dosbox")) return "dosbox is not installed (Debian: dosbox)";
  if (!Installed("nasm")) return "nasm is not installed (Debian: nasm); the DOS test tools need it";
  if (needProgram && access(DosProgram().c_str(), R_OK) != 0) {
    return "the DOS build is missing: make dos needs clang, lld and g++-multilib";
  }
  return "";
}

bool CopyDosProgram(const std::string& directory) {
  std::error_code error;
  return std::filesystem::copy_file(DosProgram(), directory + "/DOORHOP.EXE",
                                    std::filesystem::copy_options::overwrite_existing, error);
}

bool Assemble(std::string_view source, const std::string& target) {
  return System("nasm -f bin -I " DOORHOP_SOURCE_DIR "/tests/dos/ -o " + target +
                " " DOORHOP_SOURCE_DIR "/tests/dos/" + std::string(source)) == 0;
}

std::vector<std::string> RunAndKeepStatus(const std::string& program) {
  return {program, "IF ERRORLEVEL 1 GOTO FAILED", "ECHO 0>T:\\STATUS.TXT", "GOTO DONE",
          ":FAILED", "ECHO 1>T:\\STATUS.TXT", ":DONE"};
}

int StatusKept(const ScratchDir& tools) {
  std::string status = tools.ReadFile("STATUS.TXT");
  return status.empty() || status == "<none>" ? -1 : status[0] - '0';
}

bool DosBox::Run(const std::vector<std::string>& commands, std::string* log) const {
  ScratchDir home;
  std::string config =
      "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n@echo off\n";
  for (const auto& [letter, directory] : drives) {
    config += std::string("mount ") + letter + " \"" + directory + "\"\n";
  }
  for (const std::string& command : commands) config += command + "\n";
  config += "exit\n";
  home.WriteFile("dosbox.conf", config);
  int status = System("cd " + home.path() + " && HOME=" + home.path() +
                      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " +
                      home.At("dosbox.conf") + " </dev/null >dosbox.log 2>&1");
  *log = home.ReadFile("dosbox.log");
  if (status != 0) *log += "\n(DOSBox ended with status " + std::to_string(status) + ")";
  return status == 0;
}

}  // namespace doorhop::test
