// The operating-system services under MS-DOS, through INT 21h. Paths go
// to DOS as the program completed them, and device names are DOS's own
// devices: nothing is mapped. Where DOS answers otherwise than the Linux
// host, the DOS answer stands (platform/dos.h says where): a path longer
// than DOS takes is refused, and LPT1 and the other devices are there when
// DOS has them. A
// Ctrl-Break key word that DOSBox's console device takes out of the BIOS
// keyboard buffer when asked for device information is put back
// (platform/msdos/ctrl_break_word.h).
//
// A file opened for writing is opened "deny write", so that with SHARE
// loaded (as a DOS machine that runs several nodes needs) it is held by
// its handle alone; an opening that meets a file held elsewhere tries again
// for five seconds, then is refused as kAccessDenied. Without SHARE, DOS
// holds nothing and nothing waits. A critical error is answered "fail" by
// the program's own handler (runtime/runtime.h) and so comes back as the
// refusal of the call that met it.
#ifndef DOORHOP_PLATFORM_MSDOS_MSDOS_DOS_H_
#define DOORHOP_PLATFORM_MSDOS_MSDOS_DOS_H_

#include <cstdint>
#include <string>

#include "platform/dos.h"

namespace doorhop::platform::msdos {

class MsDos final : public Dos {
 public:
  Status Open(std::string_view path, Access access, Handle* handle) override;
  Status Create(std::string_view path, Handle* handle) override;
  Status Close(Handle handle) override;
  Status Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) override;
  Status Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) override;
  Status Seek(Handle handle, std::int64_t offset, SeekOrigin origin,
              std::uint64_t* position) override;
  Status GetDeviceInfo(Handle handle, DeviceInfo* info) override;
  Status SetRawMode(Handle handle) override;
  char CurrentDrive() override;
  Status CurrentDirectory(char drive, std::string* directory) override;
  void DirectConsoleOutput(std::uint8_t byte) override;
  bool BreakChecking() override;
  void SetBreakChecking(bool on) override;
  /// Nothing from outside can end the program on DOS while it runs: Ctrl-C
  /// and Ctrl-Break never end it (runtime/start.S), a critical error never
  /// aborts it, and a hang-up reaches only the BBS. There is nothing to
  /// defer, so these do nothing.
  void DeferTermination() override {}
  void AllowTermination() override {}
  /// Ends through the runtime, which sets back what the start-up changed.
  [[noreturn]] void Exit(int status) override;

 private:
  // A program's own handle table holds 20 handles unless it asks for more,
  // which this one does not.
  static constexpr int kNamedHandles = 20;

  Status OpenOrCreate(std::string_view path, std::uint16_t openMode, bool create, Handle* handle);
  // Keeps the path `dosHandle` was opened by; the handle.
  Handle Opened(std::uint16_t dosHandle, std::string_view path);
  std::string NameOf(Handle handle) const;
  // The refusal of the call that has just failed: `call` and the file.
  Status RefusedOn(std::string_view call, Handle handle) const;
  // INT 21h 4400h: the device bits of a handle; a refusal names `what`.
  Status DeviceBits(Handle handle, std::string_view what, std::uint16_t* bits);

  // The path a handle was opened by, for messages. Its block, taken when
  // the handle is first opened, holds the longest path DOS takes, and
  // stays with the handle's number for the next file opened by it. The
  // table is plain data, in the image as it is loaded: nothing builds it
  // or clears it when the program starts.
  struct Name {
    std::uint8_t length = 0;
    char* bytes = nullptr;
  };
  // The handles are DOS's own numbers.
  Name names[kNamedHandles];
};

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_MSDOS_DOS_H_
