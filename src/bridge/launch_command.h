// The command that starts WWIV's BBS.COM, and the batch file WWIV.BAT in
// the WWIV directory that holds it: "@echo off", then the command.
#ifndef DOORHOP_BRIDGE_LAUNCH_COMMAND_H_
#define DOORHOP_BRIDGE_LAUNCH_COMMAND_H_

#include <string_view>

#include "bridge/records.h"
#include "textio/program.h"

namespace doorhop::bridge {

/// The longest launch command.
inline constexpr std::size_t kMaxCommandLength = 32767;

/// The fixed command for a caller at the local console.
LaunchCommand BuildLocalCommand();

/// The command for a remote caller: "BBS.COM /B<connect rate> /S<port rate>
/// /O /H", then "/V<user number>" when door.userNameIsWholeLine is set and
/// the caller's name stands in the table (compared exactly, from slot 0 to
/// one past the last filled slot; the lowest match wins). Without "/V",
/// WWIV asks the caller for their password. Fails (Program::Fail) when the
/// command would be longer than kMaxCommandLength, when a rate or the user
/// number holds a byte that would let the batch file do something else than
/// start WWIV as that caller (a control byte, below 20h or 7Fh, one of
/// | < > & ^ %, a blank or a slash), and when the memory for the command is
/// refused (Program::Append).
LaunchCommand BuildRemoteCommand(textio::Program& program, const FastLogonTable& table,
                                 const DoorInfo& door);

/// Writes `wwivDirectory` + "\WWIV.BAT" with its two lines, replacing an
/// earlier one. Failures go to Program::Fail.
void WriteBatchFile(textio::Program& program, std::string_view wwivDirectory,
                    const LaunchCommand& command);

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_LAUNCH_COMMAND_H_
