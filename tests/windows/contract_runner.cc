// The file contract on Windows: CONTRACT.EXE <case> runs the contract's
// case of that name on the Windows services (platform/windows/windows_dos.h)
// and writes its report to standard output (platform/contract/file_contract.h).
// Run by tests/windows_test.cc under wine, in an empty directory that is
// its drive C:, with standard input and output redirected to disk files.
// The case's files are set up and read back through Win32 directly, their
// names in lower case, so that the cases' DOS names reach them only by
// matching without regard to letter case.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/contract/file_contract.h"
#include "platform/windows/host_names.h"
#include "platform/windows/windows_dos.h"

namespace doorhop::platform::contract {
namespace {

// A set-up path, below the directory the runner started in.
std::wstring SetUpPath(std::string_view path) {
  std::wstring name = windows::WindowsNameOf(path);
  for (wchar_t& c : name) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return name;
}

class WindowsMachine final : public ContractMachine {
 public:
  WindowsMachine() {
    wchar_t here[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, here);
    settings.drives['C'] = std::wstring(here, length);
    settings.holdWaitMs = 50;  // nothing else runs that could let a held file go
  }

  Dos& dos() override {
    if (services == nullptr) services = windows::NewWindowsDos(settings);
    return *services;
  }
  MachineTraits traits() override { return {}; }

  bool AddDirectory(std::string_view path) override {
    std::wstring name = SetUpPath(path);
    for (std::size_t end = 0; end != std::wstring::npos;) {
      end = name.find(L'\\', end + 1);
      std::wstring directory = name.substr(0, end);
      if (!CreateDirectoryW(directory.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
      }
    }
    return true;
  }

  bool AddFile(std::string_view path, std::string_view bytes, bool readOnly) override {
    std::size_t cut = path.rfind('\\');
    if (cut != std::string_view::npos && !AddDirectory(path.substr(0, cut))) return false;
    std::wstring name = SetUpPath(path);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    bool written =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
        wrote == bytes.size();
    bool closed = CloseHandle(file);
    return written && closed &&
           (!readOnly || SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
  }

  bool ChangeDirectory(std::string_view directory) override {
    settings.currentDirectories['C'] = std::string(directory);
    return services == nullptr;
  }

  // A device, or a directory, is none.
  std::optional<std::string> FileBytes(std::string_view path) override {
    std::wstring name = SetUpPath(path);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    if (GetFileType(file) == FILE_TYPE_DISK) {
      bytes.emplace();
      char block[64];
      DWORD got = 0;
      while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
        bytes->append(block, got);
    }
    CloseHandle(file);
    return bytes;
  }

 private:
  windows::WindowsSettings settings;
  std::unique_ptr<Dos> services;
};

}  // namespace
}  // namespace doorhop::platform::contract

int main(int argc, char** argv) {
  namespace contract = doorhop::platform::contract;
  contract::WindowsMachine machine;
  std::string report = contract::RunFileContractCase(argc > 1 ? argv[1] : "", machine);
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(report.data()), report.size());
  std::size_t taken;
  (void)machine.dos().Write(doorhop::platform::kStandardOutput, bytes, &taken);
  return 0;
}
