// wine as the Windows machine of the tests: the Windows build's programs
// run headless under wine 64-bit, with no X display and no console, in a
// prefix of the build directory whose wine server is kept running for the
// tests (tests/wine_server.sh), and under `timeout --foreground`, without
// which no key would ever reach a program. The Linux directories are
// wine's drive Z:. A run under wine can end with status 0 without having
// run at all (a 32-bit program; wineconsole without an X display), so
// every test of a Windows program checks something the program wrote.
#ifndef DOORHOP_TESTS_WINE_MACHINE_H_
#define DOORHOP_TESTS_WINE_MACHINE_H_

#include <map>
#include <string>
#include <string_view>

#include "program_run.h"

namespace doorhop::test {

/// Why the Windows tests cannot run here ("" when they can): wine must be
/// installed and the Windows build made.
std::string WindowsTestsMissing();

/// The Windows build's program `name` (DOORHOP.EXE, CONTRACT.EXE,
/// RECORD.EXE, LEFTOVER.EXE, HOLD.EXE, CONSOLE.EXE).
std::string WindowsProgram(std::string_view name);

/// The Windows path that wine gives the Linux path `path`: "Z:" and the
/// path with backslashes.
std::string WindowsPathOf(std::string_view path);

/// What a run under wine needs in its environment: the prefix, no
/// debugging output, and Linux names read as UTF-8. Starts the prefix and
/// the wine server first, once for the process, so that whoever runs wine
/// with it (in a terminal of tmux, say) finds them.
std::map<std::string, std::string> WineEnvironment();

/// `options` made to run their program (a Windows program, by its Linux
/// path) under wine, as RunProgram and StartProgram run it
/// (program_run.h): the same standard handles and working directory, and
/// the environment given with WineEnvironment.
ProgramOptions UnderWine(ProgramOptions options);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_WINE_MACHINE_H_
