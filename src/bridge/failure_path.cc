/*
 * Ends the program on a failure, through the path in force or, when none can run, with one line
 * naming the cause.
 */
#include "bridge/failure_path.h"

#include "textio/message_text.h"

namespace doorhop::bridge {

using textio::PrintEnding;

void FailurePaths::RaiseFailure(std::string_view what) {
  if (pathRunning || pathInForce == FailurePath::None) {
    console.Print("", PrintEnding::LineEnd);
    console.Print(textio::Joined({"doorhop: ", what}), PrintEnding::LineEnd);
    program.End(textio::ExitStatus::kFailure);
  }
  // Set before the first print, so that a close failing inside End comes back to the branch above
  // and does not start the path again.
  pathRunning = true;
  if (pathInForce == FailurePath::ConfigTrap) {
    console.Print("Error reading or finding DOORHOP Config File", PrintEnding::LineEnd);
    console.Print("Please read the DOCS", PrintEnding::LineEnd);
  } else {
    // Only DoorTrap gets here: None has ended above.
    console.Print("Error finding DOOR.SYS.  Be sure Path to that file is on", PrintEnding::LineEnd);
    console.Print("Command line as DRIVE:\\DIRECTORY   Do NOT use a trailing slash.",
                  PrintEnding::LineEnd);
    console.Print("Press any key to continue.", PrintEnding::LineEnd);
  }
  if (console.WaitKey()) console.Clear();
  program.End(textio::ExitStatus::kFailure);
}

}  // namespace doorhop::bridge
