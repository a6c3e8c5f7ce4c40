#include "platform/msdos/msdos_dos.h"

#include "platform/msdos/ctrl_break_word.h"
#include "platform/msdos/dos_error.h"
#include "platform/msdos/runtime/real_mode.h"
#include "platform/msdos/runtime/runtime.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::AskDos;
using runtime::CallDos;
using runtime::Interrupt;
using runtime::OffsetOf;
using runtime::Registers;

// Open modes of INT 21h 3Dh: the access, and what other openings may do
// meanwhile.
constexpr std::uint16_t kReadDenyNone = 0x40;
constexpr std::uint16_t kWriteDenyWrite = 0x21;
constexpr std::uint16_t kReadWriteDenyWrite = 0x22;

// DOS takes a path of 127 bytes at most, with a NUL after it; a longer
// one is refused as DOS refuses it.
constexpr std::size_t kLongestPath = 127;
constexpr std::uint16_t kPathNotFound = 0x03;

// How long an opening waits for a file that another program holds: five
// seconds of the BIOS clock, which ticks 18.2 times a second.
constexpr std::uint16_t kHoldWaitTicks = 91;

std::uint16_t Ticks() { return runtime::PeekWord(runtime::kBiosData, 0x6C); }

// The error of the call that has just failed: DOS's extended error, read
// at once, before another call can change it.
std::uint16_t LastError() {
  int critical = runtime::TakeCriticalError();
  Registers r;
  r.ax = 0x5900;
  Interrupt<0x21>(r);
  return WithCriticalError(r.AX(), critical);
}

[[gnu::cold, gnu::noinline]] Status Refused(std::string_view context) {
  return DosRefusal(LastError(), context);
}

std::string Decimal(int value) {
  char digits[12];
  char* start = digits + sizeof digits;
  unsigned rest = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--start = '-';
  return std::string(start, digits + sizeof digits);
}

std::string Joined(std::string_view first, std::string_view second) {
  std::string text;
  text.reserve(first.size() + second.size());
  text.append(first).append(second);
  return text;
}

std::string OpeningContext(bool create, std::string_view path) {
  return Joined(create ? "create " : "open ", path);
}

}  // namespace

Status MsDos::Open(std::string_view path, Access access, Handle* handle) {
  return OpenOrCreate(path, access == Access::kRead ? kReadDenyNone : kWriteDenyWrite, false,
                      handle);
}

// An existing file is opened and held first, and cut only then; a missing
// one is created, as INT 21h 3Ch makes it: empty, with normal attributes.
Status MsDos::Create(std::string_view path, Handle* handle) {
  return OpenOrCreate(path, kReadWriteDenyWrite, true, handle);
}

Status MsDos::OpenOrCreate(std::string_view path, std::uint16_t openMode, bool create,
                           Handle* handle) {
  if (path.size() > kLongestPath) return DosRefusal(kPathNotFound, OpeningContext(create, path));
  char name[kLongestPath + 1];
  path.copy(name, path.size());
  name[path.size()] = 0;
  std::uint16_t start = Ticks();
  for (;;) {
    std::uint32_t ax = 0x3D00u | openMode;
    std::uint32_t dx = OffsetOf(name);
    if (AskDos(ax, 0, 0, dx)) {
      auto dosHandle = static_cast<std::uint16_t>(ax);
      if (create && !CallDos(0x4000, dosHandle)) {
        Status status = Refused(OpeningContext(create, path));
        runtime::CloseHandle(dosHandle);
        return status;
      }
      *handle = Opened(dosHandle, path);
      return Status::Ok();
    }
    std::uint16_t error = LastError();
    if (create && error == 0x02) {  // file not found
      ax = 0x3C00;
      dx = OffsetOf(name);
      if (!AskDos(ax, 0, 0, dx)) return Refused(OpeningContext(create, path));  // CX 0: normal
      *handle = Opened(static_cast<std::uint16_t>(ax), path);
      return Status::Ok();
    }
    if (!IsHeldElsewhere(error)) return DosRefusal(error, OpeningContext(create, path));
    if (static_cast<std::uint16_t>(Ticks() - start) >= kHoldWaitTicks) {
      return Status::Refused(Refusal::kAccessDenied, OpeningContext(create, path),
                             "held by another program");
    }
    // A tick at a time, handing the time to others where a multitasker runs.
    std::uint16_t tick = Ticks();
    while (Ticks() == tick) runtime::GiveUpTimeSlice();
  }
}

// REQUIRES: path.size() <= kLongestPath, as OpenOrCreate checked.
Handle MsDos::Opened(std::uint16_t dosHandle, std::string_view path) {
  if (dosHandle < kNamedHandles) {
    Name& name = names[dosHandle];
    if (name.bytes == nullptr) name.bytes = new char[kLongestPath];
    name.length = static_cast<std::uint8_t>(path.copy(name.bytes, path.size()));
  }
  return dosHandle;
}

std::string MsDos::NameOf(Handle handle) const {
  if (handle == kStandardInput) return "standard input";
  if (handle == kStandardOutput) return "standard output";
  if (handle >= 0 && handle < kNamedHandles && names[handle].length != 0) {
    return std::string(names[handle].bytes, names[handle].length);
  }
  return "handle " + Decimal(handle);
}

// Out of the way of the calls that succeed, which are all but a few.
[[gnu::cold, gnu::noinline]] Status MsDos::RefusedOn(std::string_view call, Handle handle) const {
  return Refused(Joined(call, NameOf(handle)));
}

Status MsDos::Close(Handle handle) {
  if (handle == kStandardInput || handle == kStandardOutput) {
    return Status::Refused(Refusal::kInvalidHandle, Joined("close ", NameOf(handle)));
  }
  Status status;
  if (!runtime::CloseHandle(static_cast<std::uint16_t>(handle)))
    status = RefusedOn("close ", handle);
  if (handle >= 0 && handle < kNamedHandles) names[handle].length = 0;
  return status;
}

// The program's segment is 64 KiB: no span in it reaches 64 KiB, so one
// call of DOS reads or writes it whole.
Status MsDos::Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) {
  std::uint32_t ax = 0x3F00;
  std::uint32_t dx = OffsetOf(into.data());
  if (!AskDos(ax, static_cast<std::uint16_t>(handle), into.size(), dx)) {
    *got = 0;
    return RefusedOn("read ", handle);
  }
  *got = static_cast<std::uint16_t>(ax);
  return Status::Ok();
}

// Fewer bytes taken than given is a full disk; a write of zero bytes is
// the cut.
Status MsDos::Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) {
  std::uint32_t ax = 0x4000;
  std::uint32_t dx = OffsetOf(bytes.data());
  if (!AskDos(ax, static_cast<std::uint16_t>(handle), bytes.size(), dx)) {
    *taken = 0;
    return RefusedOn("write ", handle);
  }
  *taken = static_cast<std::uint16_t>(ax);
  return Status::Ok();
}

Status MsDos::Seek(Handle handle, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  if (offset < INT32_MIN || offset > INT32_MAX) {
    return Status::Refused(Refusal::kGeneralFailure, Joined("seek ", NameOf(handle)),
                           "beyond what DOS can seek");
  }
  auto distance = static_cast<std::uint32_t>(static_cast<std::int32_t>(offset));
  std::uint32_t ax = 0x4200u | static_cast<std::uint8_t>(origin == SeekOrigin::kStart     ? 0
                                                         : origin == SeekOrigin::kCurrent ? 1
                                                                                          : 2);
  std::uint32_t dx = distance & 0xFFFF;
  if (!AskDos(ax, static_cast<std::uint16_t>(handle), distance >> 16, dx)) {
    return RefusedOn("seek ", handle);
  }
  *position =
      (std::uint64_t{static_cast<std::uint16_t>(dx)} << 16) | static_cast<std::uint16_t>(ax);
  return Status::Ok();
}

// INT 21h 4400h: what DOS says a handle is. Bit 7: a character device;
// then bit 0 is console input, bit 1 console output, bit 5 raw mode.
Status MsDos::DeviceBits(Handle handle, std::string_view what, std::uint16_t* bits) {
  std::uint32_t ax = 0x4400;
  std::uint32_t dx = 0;
  if (!AskDos(ax, static_cast<std::uint16_t>(handle), 0, dx)) {
    return RefusedOn(what, handle);
  }
  *bits = static_cast<std::uint16_t>(dx);
  return Status::Ok();
}

Status MsDos::GetDeviceInfo(Handle handle, DeviceInfo* info) {
  CtrlBreakWordsKept kept;
  std::uint16_t bits;
  Status status = DeviceBits(handle, "device info ", &bits);
  if (!status.ok()) return status;
  // A standard handle is only the console's side that it is.
  DeviceInfo answer;
  answer.isDevice = (bits & 0x80) != 0;
  if (answer.isDevice) {
    answer.isConsoleInput = (bits & 0x01) != 0 && handle != kStandardOutput;
    answer.isConsoleOutput = (bits & 0x02) != 0 && handle != kStandardInput;
  }
  *info = answer;
  return Status::Ok();
}

Status MsDos::SetRawMode(Handle handle) {
  CtrlBreakWordsKept kept;
  std::uint16_t bits;
  Status status = DeviceBits(handle, "raw mode ", &bits);
  if (!status.ok()) return status;
  if ((bits & 0x80) == 0) {
    return Status::Refused(Refusal::kInvalidHandle, Joined("raw mode ", NameOf(handle)),
                           "a disk file");
  }
  if (!CallDos(0x4401, static_cast<std::uint16_t>(handle), 0, (bits & 0xFFu) | 0x20u)) {
    return RefusedOn("raw mode ", handle);
  }
  return Status::Ok();
}

char MsDos::CurrentDrive() {
  std::uint32_t ax = 0x1900;
  std::uint32_t dx = 0;
  AskDos(ax, 0, 0, dx);
  return static_cast<char>('A' + static_cast<std::uint8_t>(ax));
}

Status MsDos::CurrentDirectory(char drive, std::string* directory) {
  auto context = [drive] { return std::string("current directory of ") + drive + ":"; };
  if (drive < 'A' || drive > 'Z') return Status::Refused(Refusal::kInvalidDrive, context());
  char path[64];
  Registers r;
  r.ax = 0x4700;
  r.dx = static_cast<std::uint16_t>(drive - 'A' + 1);
  r.si = OffsetOf(path);
  Interrupt<0x21>(r);
  if (r.carry) return Refused(context());
  path[63] = 0;
  *directory = path;
  return Status::Ok();
}

void MsDos::DirectConsoleOutput(std::uint8_t byte) {
  // Through INT 21h 06h, byte FFh would be a request for input instead.
  if (byte != 0xFF) CallDos(0x0600, 0, 0, byte);
}

bool MsDos::BreakChecking() { return runtime::BreakChecking(); }

void MsDos::SetBreakChecking(bool on) { runtime::SetBreakChecking(on); }

void MsDos::Exit(int status) { runtime::EndProgram(status); }

}  // namespace doorhop::platform::msdos
