// The configuration file DOORHOP.CFG, in the current directory: where the
// door file is, where WWIV is, what to show, and who logs on fast.
//
//   item 1   the door file's full path
//   item 2   the WWIV directory, without a trailing backslash
//   item 3   "Y" or "y": list the fast log-on table while it is read
//   item 4   "Y" or "y": show who is passed on at what rate, with bells
//   then     up to ten pairs: the caller's name as the door file gives it,
//            and the caller's WWIV user number
#ifndef DOORHOP_BRIDGE_BRIDGE_CONFIG_H_
#define DOORHOP_BRIDGE_BRIDGE_CONFIG_H_

#include <string_view>

#include "bridge/records.h"
#include "textio/console.h"
#include "textio/program.h"

namespace doorhop::bridge {

/// The configuration file's name; it is always taken from the current
/// directory.
inline constexpr std::string_view kConfigFileName = "DOORHOP.CFG";

/// True only for "Y" and "y".
bool IsYesFlag(std::string_view flag);

/// Reads the configuration file into `config`, whose table's nextSlot is 1,
/// and lists the table when item 3 asks for it. Once ten pairs are stored
/// the rest of the file is not read. Every failure goes to Program::Fail.
void ReadBridgeConfig(textio::Program& program, textio::Console& console, BridgeConfig& config);

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_BRIDGE_CONFIG_H_
