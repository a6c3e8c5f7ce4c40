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
  if (*build::kWindowsMissing) return std::string("no Windows build: ") + build::kWindowsMissing;
  return "";
}

std::string WindowsProgram(std::string_view name) {
  return std::string(build::kWindowsDirectory) + "/" + std::string(name);
}

std::string WindowsPathOf(std::string_view path) {
  std::string windows = "Z:";
  for (char c : path) windows += c == '/' ? '\\' : c;
  return windows;
}

std::map<std::string, std::string> WineEnvironment() {
  StartWineServer();
  // wine reads Linux names in the locale's character set: UTF-8 here, as
  // Linux writes them, and as Windows names come out of them.
  return {
      {"WINEPREFIX", Prefix()}, {"WINEDEBUG", "-all"}, {"HOME", Prefix()}, {"LC_CTYPE", "C.UTF-8"}};
}

ProgramOptions UnderWine(ProgramOptions options) {
  options.runner = {"/usr/bin/timeout", "--foreground", "60", "wine"};
  options.environment.merge(WineEnvironment());
  return options;
}

}  // namespace doorhop::test
