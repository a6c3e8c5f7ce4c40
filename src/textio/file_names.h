// How a file name from the configuration reaches the operating system:
// every path the program opens is classified, completed and checked here
// first, as DOS would do it.
#ifndef DOORHOP_TEXTIO_FILE_NAMES_H_
#define DOORHOP_TEXTIO_FILE_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "textio/bounded_text.h"
#include "textio/program.h"

namespace doorhop::textio {

/// The devices that a device name ("KYBD:", "SCRN:", ...) names.
enum class NamedDevice : std::uint8_t {
  kNone,
  kKeyboard,
  kScreen,
  kConsole,
  kCom1,
  kCom2,
  kLpt1,
  kLpt2,
  kLpt3,
  kPipe,
};

/// The longest completed path.
inline constexpr std::size_t kMaxCompletedPath = 129;

/// A completed path, or the name of a device as the operating system
/// takes it.
using PathText = BoundedText<kMaxCompletedPath>;

struct CompletedPath {
  enum class Kind : std::uint8_t {
    kPath,               // `path` holds the completed path
    kDevice,             // `device` names a device; nothing was completed
    kBadName,            // not a valid file name
    kDeviceUnavailable,  // the drive's current directory could not be read
  };
  Kind kind = Kind::kBadName;
  PathText path;
  NamedDevice device = NamedDevice::kNone;
  std::string problem;  // for kBadName and kDeviceUnavailable: what was wrong
};

/// Completes `path`: a device name (five bytes or more, the fifth a colon,
/// the first four one of KYBD SCRN CONS COM1 COM2 LPT1 LPT2 LPT3 PIPE in any
/// case) is returned as that device. Otherwise the drive letter (upper-cased,
/// or the current drive) and, for a relative path, the drive's current
/// directory are put in front; a to z are upper-cased; separators stay as
/// written, doubled ones too; "." is dropped and ".." drops the component
/// before it; a separator follows the last component only when `path` ends
/// in one; a name part of more than eight bytes gets a dot before its
/// ninth; an extension keeps three bytes. Bad names: an empty path, a drive
/// that is no letter, ".." above the root, a component that begins with a
/// dot (other than "." and "..") or has a second one (the dot put before a
/// ninth byte counts), a byte below 20h or one of " + , : ; < = > [ ] | * ?
/// (a colon only as the drive's), a result longer than kMaxCompletedPath.
/// Never opens or changes anything.
CompletedPath CompletePath(platform::Dos& dos, std::string_view path);

/// Completes `path` for an opening: what the opener hands to the operating
/// system. A bad name, an unreadable current directory, a device name
/// (COM1:, COM2:, LPT1: to LPT3: and PIPE: are not available here), and
/// the console, go to Program::Fail. The console (KYBD:, SCRN:, CONS:, or
/// CON in any directory) is no file: a door file read from it would be the
/// caller's own keys, and a batch file written to it would reach the
/// caller's terminal as raw bytes.
PathText CompletePathOrFail(Program& program, std::string_view path);

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_FILE_NAMES_H_
