#include "platform/msdos/msdos_dos.h"

#include "platform/msdos/ctrl_break_word.h"
#include "platform/msdos/dos_error.h"
#include "platform/msdos/runtime/real_mode.h"
#include "platform/msdos/runtime/runtime.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::Interrupt;
using runtime::OffsetOf;
using runtime::Registers;

// Open modes of INT 21h 3Dh: the access, and what other openings may do
// meanwhile.
constexpr std::uint16_t kReadDenyNone = 0x40;
constexpr std::uint16_t kWriteDenyWrite = 0x21;
constexpr std::uint16_t kReadWriteDenyWrite = 0x22;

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

Status Refused(std::string_view context) { return DosRefusal(LastError(), context); }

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
  std::string context = (create ? "create " : "open ") + std::string(path);
  std::string name(path);  // with the NUL after it that DOS needs
  std::uint16_t start = Ticks();
  for (;;) {
    Registers r;
    r.ax = 0x3D00u | openMode;
    r.dx = OffsetOf(name.c_str());
    Interrupt<0x21>(r);
    if (!r.carry) {
      std::uint16_t dosHandle = r.AX();
      if (create) {
        Registers cut;
        cut.ax = 0x4000;
        cut.bx = dosHandle;
        Interrupt<0x21>(cut);
        if (cut.carry) {
          Status status = Refused(context);
          runtime::CloseHandle(dosHandle);
          return status;
        }
      }
      *handle = Opened(dosHandle, path);
      return Status::Ok();
    }
    std::uint16_t error = LastError();
    if (create && error == 0x02) {  // file not found
      r = {};
      r.ax = 0x3C00;
      r.cx = 0;  // normal attributes
      r.dx = OffsetOf(name.c_str());
      Interrupt<0x21>(r);
      if (r.carry) return Refused(context);
      *handle = Opened(r.AX(), path);
      return Status::Ok();
    }
    if (!IsHeldElsewhere(error)) return DosRefusal(error, context);
    if (static_cast<std::uint16_t>(Ticks() - start) >= kHoldWaitTicks) {
      return Status::Refused(Refusal::kAccessDenied, context, "held by another program");
    }
    // A tick at a time, handing the time to others where a multitasker runs.
    std::uint16_t tick = Ticks();
    while (Ticks() == tick) runtime::GiveUpTimeSlice();
  }
}

Handle MsDos::Opened(std::uint16_t dosHandle, std::string_view path) {
  if (dosHandle < kNamedHandles) names[dosHandle] = std::string(path);
  return dosHandle;
}

std::string MsDos::NameOf(Handle handle) const {
  if (handle == kStandardInput) return "standard input";
  if (handle == kStandardOutput) return "standard output";
  if (handle >= 0 && handle < kNamedHandles && !names[handle].empty()) return names[handle];
  return "handle " + std::to_string(handle);
}

std::string MsDos::DeviceContext(std::string_view what, Handle handle) const {
  return std::string(what) + " of handle " + std::to_string(handle);
}

Status MsDos::Close(Handle handle) {
  std::string context = "close " + NameOf(handle);
  if (handle == kStandardInput || handle == kStandardOutput) {
    return Status::Refused(Refusal::kInvalidHandle, context);  // never closed
  }
  if (handle >= 0 && handle < kNamedHandles) names[handle].clear();
  return runtime::CloseHandle(static_cast<std::uint16_t>(handle)) ? Status::Ok() : Refused(context);
}

Status MsDos::Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) {
  *got = 0;
  Registers r;
  r.ax = 0x3F00;
  r.bx = static_cast<std::uint16_t>(handle);
  r.cx = into.size() > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(into.size());
  r.dx = OffsetOf(into.data());
  Interrupt<0x21>(r);
  if (r.carry) return Refused("read " + NameOf(handle));
  *got = r.AX();
  return Status::Ok();
}

Status MsDos::Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) {
  *taken = 0;
  std::size_t done = 0;
  // One call for up to 64 KiB less one: a write of zero bytes is the cut.
  do {
    std::size_t part = bytes.size() - done > 0xFFFF ? 0xFFFF : bytes.size() - done;
    Registers r;
    r.ax = 0x4000;
    r.bx = static_cast<std::uint16_t>(handle);
    r.cx = static_cast<std::uint16_t>(part);
    r.dx = OffsetOf(bytes.data() + done);
    Interrupt<0x21>(r);
    if (r.carry) {
      *taken = done;
      return Refused("write " + NameOf(handle));
    }
    done += r.AX();
    if (r.AX() < part) break;  // the disk is full
  } while (done < bytes.size());
  *taken = done;
  return Status::Ok();
}

Status MsDos::Seek(Handle handle, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  std::string context = "seek " + NameOf(handle);
  if (offset < INT32_MIN || offset > INT32_MAX) {
    return Status::Refused(Refusal::kGeneralFailure, context, "beyond what DOS can seek");
  }
  auto distance = static_cast<std::uint32_t>(static_cast<std::int32_t>(offset));
  Registers r;
  r.ax = 0x4200u | static_cast<std::uint8_t>(origin == SeekOrigin::kStart     ? 0
                                             : origin == SeekOrigin::kCurrent ? 1
                                                                              : 2);
  r.bx = static_cast<std::uint16_t>(handle);
  r.cx = distance >> 16;
  r.dx = distance & 0xFFFF;
  Interrupt<0x21>(r);
  if (r.carry) return Refused(context);
  *position = (std::uint64_t{r.DX()} << 16) | r.AX();
  return Status::Ok();
}

// INT 21h 4400h: what DOS says a handle is. Bit 7: a character device;
// then bit 0 is console input, bit 1 console output, bit 5 raw mode.
Status MsDos::DeviceBits(Handle handle, std::string_view context, std::uint16_t* bits) {
  Registers r;
  r.ax = 0x4400;
  r.bx = static_cast<std::uint16_t>(handle);
  Interrupt<0x21>(r);
  if (r.carry) return Refused(context);
  *bits = r.DX();
  return Status::Ok();
}

Status MsDos::GetDeviceInfo(Handle handle, DeviceInfo* info) {
  CtrlBreakWordsKept kept;
  std::uint16_t bits;
  Status status = DeviceBits(handle, DeviceContext("device info", handle), &bits);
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
  std::string context = DeviceContext("raw mode", handle);
  std::uint16_t bits;
  Status status = DeviceBits(handle, context, &bits);
  if (!status.ok()) return status;
  if ((bits & 0x80) == 0) return Status::Refused(Refusal::kInvalidHandle, context, "a disk file");
  Registers r;
  r.ax = 0x4401;
  r.bx = static_cast<std::uint16_t>(handle);
  r.dx = (bits & 0xFF) | 0x20;
  Interrupt<0x21>(r);
  return r.carry ? Refused(context) : Status::Ok();
}

char MsDos::CurrentDrive() {
  Registers r;
  r.ax = 0x1900;
  Interrupt<0x21>(r);
  return static_cast<char>('A' + r.AL());
}

Status MsDos::CurrentDirectory(char drive, std::string* directory) {
  std::string context = std::string("current directory of ") + drive + ":";
  if (drive < 'A' || drive > 'Z') return Status::Refused(Refusal::kInvalidDrive, context);
  char path[64];
  Registers r;
  r.ax = 0x4700;
  r.dx = static_cast<std::uint16_t>(drive - 'A' + 1);
  r.si = OffsetOf(path);
  Interrupt<0x21>(r);
  if (r.carry) return Refused(context);
  path[63] = 0;
  *directory = path;
  return Status::Ok();
}

void MsDos::DirectConsoleOutput(std::uint8_t byte) {
  // Through INT 21h 06h, byte FFh would be a request for input instead.
  if (byte == 0xFF) return;
  Registers r;
  r.ax = 0x0600;
  r.dx = byte;
  Interrupt<0x21>(r);
}

bool MsDos::BreakChecking() { return runtime::BreakChecking(); }

void MsDos::SetBreakChecking(bool on) { runtime::SetBreakChecking(on); }

void MsDos::Exit(int status) { runtime::EndProgram(status); }

}  // namespace doorhop::platform::msdos
