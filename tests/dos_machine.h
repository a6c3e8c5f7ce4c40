// DOSBox as the DOS machine of the tests: host directories mounted as
// drives, a batch of commands run headless, DOSBox ended after it. The
// build gives the DOS program and the test tools of tests/dos/
// (build_outputs.h).
#ifndef DOORHOP_TESTS_DOS_MACHINE_H_
#define DOORHOP_TESTS_DOS_MACHINE_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.h"

namespace doorhop::test {

/// Whether the shell finds `command`.
bool Installed(const char* command);

/// Why the DOS tests cannot run on this machine ("" when they can): DOSBox
/// must be installed, the test tools assembled and, with `needProgram`, the
/// DOS build made.
std::string DosTestsMissing(bool needProgram = true);

/// The DOS build of the program.
std::string DosProgram();

/// Copies the DOS build of the program into `directory` as DOORHOP.EXE.
bool CopyDosProgram(const std::string& directory);

/// Copies the test tool `name` (BBS.COM, KEYS.COM, SCREEN.COM, SQUEEZE.COM)
/// to the file `target`; false on failure.
bool CopyDosTool(std::string_view name, const std::string& target);

/// The commands that run `program` (a command line) as a door script does
/// and keep its exit status, read with IF ERRORLEVEL, in T:\STATUS.TXT.
std::vector<std::string> RunAndKeepStatus(const std::string& program);

/// The exit status those commands kept in `tools`, the directory mounted as
/// T:; -1 when none was kept.
int StatusKept(const ScratchDir& tools);

class DosBox {
 public:
  /// Mounts host `directory` as drive `letter`.
  void Mount(char letter, std::string directory) { drives[letter] = std::move(directory); }

  /// Runs `commands` as the lines of a batch file with echo off, the drives
  /// mounted, then ends DOSBox. False, with the reason in `*log`, when
  /// DOSBox did not end by itself within a minute.
  bool Run(const std::vector<std::string>& commands, std::string* log) const;

 private:
  std::map<char, std::string> drives;
};

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_DOS_MACHINE_H_
