// The operating-system services the program uses: file handles, device
// information, the current drive and directory, direct console output,
// break checking and the end of the program. They follow the DOS handle
// services that the program was first written against, so that the text
// input and output code above reads as it would there.
//
// Three implementations exist: the Linux host (platform/host/files/), the
// simulated machine for tests (platform/sim/) and MS-DOS (platform/msdos/).
// The contracts below hold on each; where the machines differ, they say
// how. The file contract's cases (platform/contract/) check them on each;
// the runs of the whole program check the rest: the console, the bell,
// break checking against a key, the ends from outside and Exit.
//
// No call prints, and none returns by throwing: every refusal comes back
// as a Status, whose message names the call, then the path, or the file by
// the path it was opened by. Exit does not return at all.
//
// After a refusal, the call's outputs are as follows: `*handle`,
// `*position` and `*directory` are untouched; `*got` is 0, and so is
// `*taken` when the write took no byte.
#ifndef DOORHOP_PLATFORM_DOS_H_
#define DOORHOP_PLATFORM_DOS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace doorhop::platform {

/// A file handle. Handles 0 and 1 are standard input and standard output,
/// open from the start and never closed: a close of either is refused as
/// kInvalidHandle. An opening gets a number that no open handle has, never
/// 0 or 1; which one is the machine's (DOS gives the lowest one free, so a
/// closed handle's number comes back). A machine may hold handles of its
/// own that the program never uses (DOS's 2 to 4). A call on a handle that
/// is not open is refused as kInvalidHandle.
using Handle = int;
inline constexpr Handle kStandardInput = 0;
inline constexpr Handle kStandardOutput = 1;

enum class Access : std::uint8_t { kRead, kWrite };

enum class SeekOrigin : std::uint8_t { kStart, kCurrent, kEnd };

/// What the device information of a handle says.
struct DeviceInfo {
  bool isDevice = false;         // a character device rather than a disk file
  bool isConsoleInput = false;   // false unless isDevice
  bool isConsoleOutput = false;  // false unless isDevice
};

class Dos {
 public:
  Dos() = default;
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;
  virtual ~Dos() = default;

  /// Opens an existing file or device. `path` is a DOS path: an optional
  /// drive, backslashes or slashes, components matched without regard to
  /// letter case, a name with a dot but no extension the name without the
  /// dot ("DOOR." is DOOR); a relative path starts at the drive's current
  /// directory. A device name (NUL, CON) names the device in every
  /// directory; one that the machine does not have is kDeviceUnavailable
  /// (the Linux host and the simulated machine have NUL and CON only).
  /// Opening a disk file never changes its content. A missing file is
  /// kFileNotFound, a missing directory or a file on the way kPathNotFound;
  /// opening a directory, or a read-only file for writing, is kAccessDenied.
  /// On a drive that does not exist, an opening is kInvalidDrive (on DOS
  /// kPathNotFound). An empty component (two separators in a row, or one at
  /// the end) is kPathNotFound on the Linux host and the simulated machine;
  /// DOS answers as it does (DOSBox drops it).
  ///
  /// A disk file opened for writing is held by its handle alone until the
  /// handle is closed: another opening of it for writing, or a Create of
  /// it, by this or any other program, waits until then (on a host that
  /// runs several nodes at once, a few seconds at most), and is refused as
  /// kAccessDenied when the file stays held. Opening for reading never
  /// waits. DOS holds files only while SHARE is loaded; without it, nothing
  /// is held and nothing waits.
  virtual Status Open(std::string_view path, Access access, Handle* handle) = 0;

  /// Creates a file with normal attributes, or cuts an existing one to
  /// length 0, and opens it for reading and writing. The file is held as by
  /// Open for writing; the cut is made only once it is held.
  virtual Status Create(std::string_view path, Handle* handle) = 0;

  /// Closes a handle. Refused or not, the handle is closed for the program:
  /// it never uses it again.
  virtual Status Close(Handle handle) = 0;

  /// Reads up to `into.size()` bytes at the handle's position; `*got` is 0 at
  /// the end of a file. A device gives what its input has: NUL's has ended
  /// from the start (DOSBox's NUL gives NUL bytes). A handle opened only
  /// for writing is kAccessDenied.
  virtual Status Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) = 0;

  /// Writes at the handle's position. `*taken` may be less than asked when
  /// the disk is full; that is not a refusal. A write of zero bytes to a disk
  /// file cuts the file at the handle's position. A handle opened only for
  /// reading is kAccessDenied.
  virtual Status Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) = 0;

  /// Moves the handle's position and reports the new one.
  virtual Status Seek(Handle handle, std::int64_t offset, SeekOrigin origin,
                      std::uint64_t* position) = 0;

  /// What a handle is. A disk file: no device. NUL: a device, not the
  /// console. CON: a device, console input and output both, whatever
  /// standard input and output are, as DOS's console device always
  /// answers. Standard input and output: a device when they are a
  /// character device (the console, NUL, a terminal), with isConsoleInput
  /// for standard input and isConsoleOutput for standard output when it is
  /// the console; redirected to a disk file, no device. Asking takes no key
  /// from the keyboard.
  virtual Status GetDeviceInfo(Handle handle, DeviceInfo* info) = 0;

  /// Switches a device handle to raw mode, in which DOS's device driver
  /// translates no character (elsewhere nothing is translated in any mode).
  /// It takes no key from the keyboard. A disk file is kInvalidHandle.
  virtual Status SetRawMode(Handle handle) = 0;

  /// The current drive, 'A' to 'Z'.
  virtual char CurrentDrive() = 0;

  /// The current directory of `drive`, without the drive, the colon and the
  /// leading backslash: "" for the root, "BBS\WWIV" below it. A drive that
  /// does not exist is kInvalidDrive; one that cannot be read is refused.
  virtual Status CurrentDirectory(char drive, std::string* directory) = 0;

  /// Writes one byte to standard output at once, with no break check: the
  /// bell is sent this way.
  virtual void DirectConsoleOutput(std::uint8_t byte) = 0;

  /// Break checking: while it is off, an interrupt key from the terminal does
  /// not end the program.
  virtual bool BreakChecking() = 0;
  virtual void SetBreakChecking(bool on) = 0;

  /// Defers termination from outside the program (on a host: a hang-up, a
  /// terminate signal and the like) until AllowTermination; one that comes
  /// meanwhile takes effect there. A file changed between the two is
  /// changed whole or not at all, as far as such an end goes. On DOS
  /// nothing ends the program from outside, and both do nothing. REQUIRES:
  /// the two alternate, starting with DeferTermination; not deferred when
  /// the program ends.
  virtual void DeferTermination() = 0;
  virtual void AllowTermination() = 0;

  /// Ends the program with `status`. The simulated machine throws instead, so
  /// that a test can watch the end (platform/sim/sim_machine.h).
  [[noreturn]] virtual void Exit(int status) = 0;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_DOS_H_
