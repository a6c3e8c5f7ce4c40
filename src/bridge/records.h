// The records the run fills: the configuration with its fast log-on table,
// what the door file says of the caller, and the launch command.
#ifndef DOORHOP_BRIDGE_RECORDS_H_
#define DOORHOP_BRIDGE_RECORDS_H_

#include <array>
#include <string>

namespace doorhop::bridge {

/// A caller who logs on to WWIV without a second log-on.
struct FastLogonEntry {
  std::string name;        // exactly as the door file gives it
  std::string userNumber;  // the WWIV user number, as text
};

/// Eleven slots numbered 0 to 10. Pairs from the configuration fill slots
/// 1 to 10 in file order; slot 0 is never filled.
struct FastLogonTable {
  static constexpr int kCapacity = 10;
  std::array<FastLogonEntry, kCapacity + 1> slots;
  /// The next slot to fill: 1 before the first pair, one past the last
  /// filled slot afterwards, at most kCapacity + 1.
  int nextSlot = 1;
};

/// The configuration file's four items and its table.
struct BridgeConfig {
  std::string doorFilePath;    // the door file, used exactly as written
  std::string wwivDirectory;   // the batch file goes to this + "\WWIV.BAT"
  std::string showListFlag;    // "Y" or "y": list the table as it is read
  std::string showNoticeFlag;  // "Y" or "y": show who is passed on, and ring
  FastLogonTable fastLogon;
};

/// Door-file items 1, 2, 5 and 10.
struct DoorInfo {
  std::string port;         // "COM0:" for a caller at the local console
  std::string connectRate;  // the caller's connect rate
  std::string portRate;     // the rate the computer drives the port at
  std::string userName;     // the caller's full name, as read
  /// Set when userName is the whole of the door file's line 10, every byte
  /// as the BBS wrote it, with lines 1 to 9 as items 1 to 9 before it. The
  /// fast log-on table is searched only when it is set: callers choose their
  /// own names, and one cut at a comma, taken from quotes, trimmed of
  /// blanks or run together from other lines could pass for another's.
  bool userNameIsWholeLine = false;
};

/// The batch file's second line, the command that starts WWIV.
using LaunchCommand = std::string;

}  // namespace doorhop::bridge

#endif  // DOORHOP_BRIDGE_RECORDS_H_
