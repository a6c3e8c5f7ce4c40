// The program's two failure paths. Every failure after the banner ends the
// current phase at once and runs the path in force: its fixed lines, a wait
// for one key, a cleared screen and the end of the program.
#ifndef DOORHOP_BRIDGE_FAILURE_PATH_H_
#define DOORHOP_BRIDGE_FAILURE_PATH_H_

#include <string_view>

#include "textio/console.h"
#include "textio/program.h"

namespace doorhop::bridge {

enum class FailurePath {
  None,        // no path in force
  ConfigTrap,  // while the configuration file is read
  DoorTrap,    // from the first opening of the door file to the end
};

class FailurePaths final : public textio::FailureSink {
 public:
  FailurePaths(textio::Console& console, textio::Program& program)
      : console(console), program(program) {}

  /// Puts `path` in force in place of the one before.
  void SetFailurePath(FailurePath path) { pathInForce = path; }

  /// Runs the path in force and ends the program with status kFailure; the
  /// paths print the same lines whatever failed. When no key will come
  /// (input used up, a terminal that hung up), the screen is not cleared.
  /// A failure while a path already runs, or with no path in force, is
  /// unguarded: one line naming it, then the end (open files are closed,
  /// no key is waited for).
  [[noreturn]] void RaiseFailure(std::string_view what) override;

 private:
  textio::Console& console;
  textio::Program& program;
  FailurePath pathInForce = FailurePath::None;
  bool pathRunning = false;
};

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_FAILURE_PATH_H_
