// The file contract on DOS: PROBE.EXE <case> runs the contract's case of
// that name on the DOS services (platform/msdos/msdos_dos.h) and writes its
// report to standard output (platform/contract/file_contract.h). Run by
// tests/dosbox_test.cc on an empty drive C:, its current drive, with
// standard input and output redirected to disk files. The case's files are
// set up, read back and its keys typed through DOS and the BIOS directly.
#include <string>

#include "platform/contract/file_contract.h"
#include "platform/msdos/msdos_dos.h"
#include "platform/msdos/runtime/real_mode.h"

namespace doorhop::platform::contract {
namespace {

using msdos::runtime::Interrupt;
using msdos::runtime::OffsetOf;
using msdos::runtime::Registers;

// INT 21h with the path `path` in DX; false when DOS refused.
bool PathCall(std::uint16_t ax, const std::string& path, std::uint16_t cx = 0,
              std::uint16_t* result = nullptr) {
  Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = OffsetOf(path.c_str());
  Interrupt<0x21>(r);
  if (result != nullptr) *result = r.AX();
  return !r.carry;
}

// INT 21h on a handle with a buffer; the count DOS moved, or -1.
int HandleCall(std::uint16_t ax, std::uint16_t handle, const void* buffer, std::size_t size) {
  Registers r;
  r.ax = ax;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(size);
  r.dx = OffsetOf(buffer);
  Interrupt<0x21>(r);
  return r.carry ? -1 : r.AX();
}

class DosMachine final : public ContractMachine {
 public:
  Dos& dos() override { return services; }

  // SHARE answers its installation check (INT 2Fh 1000h) with FFh.
  MachineTraits traits() override {
    Registers r;
    r.ax = 0x1000;
    Interrupt<0x2F>(r);
    MachineTraits traits;
    traits.holdsFilesOpenForWriting = r.AL() == 0xFF;
    traits.openingOnAMissingDrive = Refusal::kPathNotFound;
    traits.refusesEmptyComponents = false;
    traits.nulInputEnds = false;
    traits.makesReadOnlyFiles = false;
    return traits;
  }

  // INT 21h 39h for each directory on the way; one that is there is no
  // failure.
  bool AddDirectory(std::string_view path) override {
    for (std::size_t end = 0; end != std::string_view::npos;) {
      end = path.find('\\', end + 1);
      std::string directory = OnC(path.substr(0, end));
      if (!PathCall(0x3900, directory) && !IsDirectory(directory)) return false;
    }
    return true;
  }

  // INT 21h 3Ch, 40h and 3Eh, then 43h 01h for the read-only attribute.
  bool AddFile(std::string_view path, std::string_view bytes, bool readOnly) override {
    std::size_t cut = path.rfind('\\');
    if (cut != std::string_view::npos && !AddDirectory(path.substr(0, cut))) return false;
    std::string name = OnC(path);
    std::uint16_t handle;
    if (!PathCall(0x3C00, name, 0, &handle)) return false;
    bool written =
        HandleCall(0x4000, handle, bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
    bool closed = msdos::runtime::CloseHandle(handle);
    return written && closed && (!readOnly || PathCall(0x4301, name, 0x01));
  }

  bool ChangeDirectory(std::string_view directory) override {
    return PathCall(0x3B00, OnC(directory));
  }

  // INT 21h 3Dh for reading, 4400h to turn a device away, then 3Fh.
  std::optional<std::string> FileBytes(std::string_view path) override {
    std::uint16_t handle;
    if (!PathCall(0x3D40, OnC(path), 0, &handle)) return std::nullopt;
    Registers info;
    info.ax = 0x4400;
    info.bx = handle;
    Interrupt<0x21>(info);
    std::optional<std::string> bytes;
    if (!info.carry && (info.DX() & 0x80) == 0) {
      bytes.emplace();
      char block[64];
      for (int got; (got = HandleCall(0x3F00, handle, block, sizeof block)) > 0;) {
        bytes->append(block, static_cast<std::size_t>(got));
      }
    }
    msdos::runtime::CloseHandle(handle);
    return bytes;
  }

  // INT 16h 05h puts a key into the BIOS buffer as if typed; 11h says
  // whether one waits, 10h takes it.
  bool HasKeyBuffer() override { return true; }
  void TypeKeys(std::span<const KeyWord> keys) override {
    for (KeyWord key : keys) {
      Registers r;
      r.ax = 0x0500;
      r.cx = key;
      Interrupt<0x16>(r);
    }
  }
  std::vector<KeyWord> TakeKeys() override {
    std::vector<KeyWord> keys;
    for (;;) {
      Registers r;
      r.ax = 0x1100;
      Interrupt<0x16>(r);
      if (r.zero) return keys;
      r.ax = 0x1000;
      Interrupt<0x16>(r);
      keys.push_back(r.AX());
    }
  }

 private:
  static std::string OnC(std::string_view path) { return "C:\\" + std::string(path); }

  // INT 21h 4300h: the attributes; bit 4 is a directory.
  static bool IsDirectory(const std::string& path) {
    Registers r;
    r.ax = 0x4300;
    r.dx = OffsetOf(path.c_str());
    Interrupt<0x21>(r);
    return !r.carry && (r.cx & 0x10) != 0;
  }

  msdos::MsDos services;
};

// The command tail, in the program segment prefix, at offset 80h of the
// program's one segment (runtime/start.S): its length, then its bytes.
std::string_view CommandTail() {
  const auto* tail = reinterpret_cast<const char*>(std::uintptr_t{0x80});
  std::string_view text(tail + 1, static_cast<unsigned char>(tail[0]));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace
}  // namespace doorhop::platform::contract

int main() {
  namespace contract = doorhop::platform::contract;
  // The compiler takes the stack to be aligned to 16 bytes at a call, and
  // forms addresses in a frame from that: the start-up must leave it so.
  // The address is read back through a volatile, or the compiler would
  // answer from what it takes the alignment to be.
  alignas(16) std::uint8_t slot[16];
  volatile std::uintptr_t address = reinterpret_cast<std::uintptr_t>(slot);
  std::string report;
  if (address % 16 != 0) report = "failed: the start-up aligns the stack to 16 bytes\r\n";
  contract::DosMachine machine;
  report += contract::RunFileContractCase(contract::CommandTail(), machine);
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(report.data()), report.size());
  std::size_t taken;
  (void)machine.dos().Write(doorhop::platform::kStandardOutput, bytes, &taken);
  return 0;
}
