// How a DOS path is taken apart before a file is looked up: the drive, the
// directory components from the root, and whether the last component names
// a character device. The Linux host and the simulated machine share it, so
// that both find the same file for the same path. The rules of DOS names
// that the rest of the program needs (separators, letter case, drive
// letters, the bytes a name may hold, 8.3 names) live here too, once.
#ifndef DOORHOP_PLATFORM_SHARED_DOS_PATH_H_
#define DOORHOP_PLATFORM_SHARED_DOS_PATH_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/status.h"

namespace doorhop::platform::shared {

/// A DOS device that a file name can name in any directory.
enum class DosDevice : std::uint8_t {
  kNone,
  kNul,      // NUL: takes every byte, gives no input
  kConsole,  // CON: standard input and output
  kOther,    // PRN, AUX, COM1 to COM4, LPT1 to LPT3: not on this machine
};

struct DosPath {
  char drive = 'C';                     // 'A' to 'Z'
  std::vector<std::string> components;  // from the root, as written
  DosDevice device = DosDevice::kNone;  // what the last component names
};

/// Takes `path` apart as the DOS kernel does: an optional drive letter and
/// colon; a relative rest starts at that drive's current directory (asked
/// of `dos`); backslash and slash both separate; "." is dropped and ".."
/// drops the component before it; a component of a name part and a dot
/// with no extension after it is the name part ("DOOR." is DOOR; ".",
/// "..", "..." and "A.B." keep their dots). An empty path, an empty
/// component (two separators in a row, or one at the end), ".." above the
/// root, or a byte no file name can hold (below 20h, or one of
/// " * + , : ; < = > ? [ ] |, apart from the drive's colon and a device
/// name's closing colon) is kPathNotFound; a drive letter that is no letter
/// is kInvalidDrive.
/// `context` opens the message of a refusal.
Status ParseDosPath(std::string_view path, Dos& dos, std::string_view context, DosPath* parsed);

/// The device that a file name (one component) names, if any: NUL, CON,
/// PRN, AUX, COM1 to COM4 or LPT1 to LPT3 in any letter case, with or
/// without an extension, and with or without a colon at the end.
DosDevice DeviceNamed(std::string_view component);

/// True for the bytes that separate the components of a DOS path: the
/// backslash and the slash.
constexpr bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

/// `c` upper-cased as DOS upper-cases names: a to z become A to Z; every
/// other byte, 80h to FFh too, stays as it is.
constexpr char UpperDosChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// True when `path` begins with a drive: a byte and a colon.
constexpr bool HasDrivePrefix(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

/// The drive that a drive letter names: 'A' to 'Z' for a letter of either
/// case, 0 for any other byte.
constexpr char DriveOfLetter(char letter) {
  char upper = UpperDosChar(letter);
  return upper >= 'A' && upper <= 'Z' ? upper : 0;
}

/// True for the bytes no DOS file name may hold: those below 20h and
/// " * + , : ; < = > ? [ ] |.
bool IsForbiddenInName(unsigned char b);

/// True when `name` is a DOS file name as a directory holds it: a name part
/// of one to eight bytes, then perhaps a dot and an extension of one to
/// three; no other dot, no separator and no byte IsForbiddenInName. Letter
/// case is not looked at. ".", ".." and "DOOR." are none.
bool IsDosName(std::string_view name);

/// True when `a` and `b` are the same name apart from the case of a to z.
bool SameDosName(std::string_view a, std::string_view b);

/// `name` with every byte upper-cased by UpperDosChar.
std::string UpperDosName(std::string_view name);

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_DOS_PATH_H_
