// The file contract of platform/dos.h, checked on DOS itself: a DOS
// program (the DOS build's PROBE.EXE) that runs the DOS services through
// the checks that file_contract_test.cc makes of the Linux host and the
// simulated machine, and writes one line per failed check, then "done",
// to PROBE.TXT in the current directory. Run by tests/dosbox_test.cc in a
// directory that holds DATA.TXT ("0123456789") and WWIV\WWIV.BAT ("old").
#include <string>

#include "platform/msdos/msdos_dos.h"
#include "platform/msdos/runtime/runtime.h"

namespace doorhop::platform {
namespace {

std::string report;

void Check(bool ok, const char* what) {
  if (!ok) report.append(what).append("\r\n");
}

bool Refuses(const Status& status, Refusal refusal) {
  return !status.ok() && status.refusal() == refusal;
}

void RunChecks(Dos& dos) {
  Handle handle = -7;
  Check(Refuses(dos.Open("C:\\NONE.TXT", Access::kRead, &handle), Refusal::kFileNotFound),
        "a missing file is kFileNotFound");
  Check(handle == -7, "a refused open leaves the handle");
  Check(Refuses(dos.Open("C:\\NONE\\DATA.TXT", Access::kRead, &handle), Refusal::kPathNotFound),
        "a missing directory is kPathNotFound");
  Check(Refuses(dos.Open("C:\\WWIV", Access::kRead, &handle), Refusal::kAccessDenied),
        "a directory is kAccessDenied");

  Check(dos.Open("C:\\DATA.TXT", Access::kRead, &handle).ok(), "an existing file opens");
  Check(handle == 5, "the first file opened is handle 5");
  std::uint8_t block[4];
  std::size_t got = 9;
  Check(dos.Read(handle, block, &got).ok() && got == 4, "a read gives what was asked");
  std::size_t taken = 9;
  const std::uint8_t byte = 'y';
  Check(Refuses(dos.Write(handle, std::span(&byte, 1), &taken), Refusal::kAccessDenied),
        "writing a file opened for reading is kAccessDenied");
  Check(taken == 0, "a refused write took nothing");
  DeviceInfo info{true, true, true};
  Check(dos.GetDeviceInfo(handle, &info).ok() && !info.isDevice && !info.isConsoleInput &&
            !info.isConsoleOutput,
        "a disk file is no device");
  Check(!dos.SetRawMode(handle).ok(), "a disk file has no raw mode");
  Check(dos.Close(handle).ok(), "a close");
  Check(Refuses(dos.Close(handle), Refusal::kInvalidHandle), "a second close is kInvalidHandle");
  got = 9;
  Check(Refuses(dos.Read(handle, block, &got), Refusal::kInvalidHandle) && got == 0,
        "reading a closed handle is kInvalidHandle and gets nothing");
  std::uint64_t position = 9;
  Check(Refuses(dos.Seek(handle, 0, SeekOrigin::kStart, &position), Refusal::kInvalidHandle) &&
            position == 9,
        "seeking a closed handle is kInvalidHandle and leaves the position");

  Check(dos.Open("C:\\WWIV\\WWIV.BAT", Access::kWrite, &handle).ok(), "an open for writing");
  Check(handle == 6, "every opening gets a new number");
  got = 9;
  Check(Refuses(dos.Read(handle, block, &got), Refusal::kAccessDenied) && got == 0,
        "reading a file opened for writing is kAccessDenied");
  Check(dos.Write(handle, std::span(&byte, 1), &taken).ok() && taken == 1, "a write");
  Check(dos.Write(handle, {}, &taken).ok() && taken == 0, "a write of nothing cuts");
  Check(dos.Close(handle).ok(), "a close after writing");

  Check(dos.Create("C:\\NEW.TXT", &handle).ok(), "a create");
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  Check(dos.Write(handle, abc, &taken).ok() && taken == 3, "writing a created file");
  Check(dos.Seek(handle, 0, SeekOrigin::kStart, &position).ok() && position == 0, "a seek");
  Check(dos.Read(handle, block, &got).ok() && got == 3 && block[2] == 'c',
        "a created file is open for reading too");
  Check(dos.Close(handle).ok(), "closing a created file");

  Check(dos.Open("C:\\WWIV\\NUL", Access::kWrite, &handle).ok(), "NUL opens in any directory");
  Check(dos.GetDeviceInfo(handle, &info).ok() && info.isDevice && !info.isConsoleInput &&
            !info.isConsoleOutput,
        "NUL is a device, not the console");
  Check(dos.SetRawMode(handle).ok(), "NUL takes raw mode");
  Check(dos.Close(handle).ok(), "closing NUL");

  std::string directory = "kept";
  Check(Refuses(dos.CurrentDirectory('Q', &directory), Refusal::kInvalidDrive) &&
            directory == "kept",
        "a drive that does not exist is kInvalidDrive and leaves the directory");
  Check(dos.CurrentDrive() == 'C' && dos.CurrentDirectory('C', &directory).ok() &&
            directory.empty(),
        "C:\\ is the current directory");
  Check(Refuses(dos.GetDeviceInfo(42, &info), Refusal::kInvalidHandle),
        "a handle never opened is kInvalidHandle");
}

}  // namespace
}  // namespace doorhop::platform

int main() {
  // The compiler takes the stack to be aligned to 16 bytes at a call, and
  // forms addresses in a frame from that: the start-up must leave it so.
  // The address is read back through a volatile, or the compiler would
  // answer from what it takes the alignment to be.
  alignas(16) std::uint8_t slot[16];
  volatile std::uintptr_t address = reinterpret_cast<std::uintptr_t>(slot);
  doorhop::platform::Check(address % 16 == 0, "the start-up aligns the stack to 16 bytes");
  doorhop::platform::msdos::MsDos dos;
  doorhop::platform::RunChecks(dos);
  doorhop::platform::report += "done\r\n";
  doorhop::platform::Handle handle;
  std::size_t taken;
  if (dos.Create("PROBE.TXT", &handle).ok()) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(doorhop::platform::report.data()),
                           doorhop::platform::report.size());
    (void)dos.Write(handle, bytes, &taken);
    (void)dos.Close(handle);
  }
  return 0;
}
