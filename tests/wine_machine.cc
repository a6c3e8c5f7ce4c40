/*
 * Turns a run description for a Windows program into one that runs under wine. UnderWine first has
 * the server started for the shared Prefix(), then sets the runner and environment to use that
 * same prefix. The other functions report why such runs are impossible and build paths.
 */
#include "wine_machine.h"

#include <cstdlib>
#include <mutex>

#include "build_outputs.h"
#include "dos_machine.h"

namespace doorhop::test {
namespace {

const std::string& Prefix() {
  static const std::string prefix = std::string(build::kDirectory) + "/wine";
  return prefix;
}

void StartWineServer() {
  static std::once_flag started;
  // Concurrent callers wait here until the first has finished; the exit status is dropped, so a
  // failed start is neither reported nor retried.
  std::call_once(started, [] {
    std::string command =
        "sh " DOORHOP_SOURCE_DIR "/tests/wine_server.sh start " + Prefix() + " >/dev/null 2>&1";
    (void)std::system(command.c_str());
  });
}

}  // namespace

std::string WindowsTestsMissing() {
  if (!Installed("wine") || !Installed("wineserver")) {
    return "wine is not installed (Debian: wine wine64)";
  }
  // An empty string means the build exists; otherwise its text is the reason.
  if (*build::kWindowsMissing) return std::string("no Windows build: ") + build::kWindowsMissing;
  return "";
}

std::string WindowsProgram(std::string_view name) {
  return std::string(build::kWindowsDirectory) + "/" + std::string(name);
}

std::string WindowsPathOf(std::string_view path) {
  std::string windows = "Z:";
  // "/tmp/a" becomes "Z:\tmp\a".
  for (char c : path) windows += c == '/' ? '\\' : c;
  return windows;
}

ProgramOptions UnderWine(ProgramOptions options) {
  StartWineServer();
  options.runner = {"/usr/bin/timeout", "--foreground", "60", "wine"};
  // Assigning by key replaces a caller's value for these three names and keeps its other entries.
  options.environment["WINEPREFIX"] = Prefix();
  options.environment["WINEDEBUG"] = "-all";
  options.environment["HOME"] = Prefix();
  return options;
}

}  // namespace doorhop::test
