#include "platform/windows/windows_dos.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/shared/dos_path.h"
#include "platform/shared/open_files.h"
#include "platform/windows/console_control.h"
#include "platform/windows/directory_cache.h"
#include "platform/windows/drive_walk.h"
#include "platform/windows/host_names.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/unique_handle.h"
#include "platform/windows/windows_error.h"

namespace doorhop::platform::windows {
namespace {

// Where a DOS path leads.
struct Target {
  shared::DosDevice device = shared::DosDevice::kNone;
  bool isRoot = false;  // the path names a drive's root directory
  WalkEnd end;          // otherwise: the entry, or where it would be
  // Where the drive's directory really lies: the drive's own, which stays
  // where it is for the run.
  const std::wstring* realRoot = nullptr;
};

using OpenFiles = shared::OpenFiles<UniqueHandle>;

// Only files are opened; a read-only one is not written. A file with more
// names than one is not written either: another of its names may lie
// outside the drive.
Status CheckOpenable(const HandleInfo& info, Access access, std::string_view context) {
  if (info.IsDirectory()) return Status::Refused(Refusal::kAccessDenied, context, "a directory");
  if (info.IsLink()) return Status::Refused(Refusal::kAccessDenied, context, "a link");
  if (access == Access::kWrite && (info.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Status::Refused(Refusal::kAccessDenied, context, "read-only");
  }
  if (access == Access::kWrite && info.links > 1) {
    return Status::Refused(Refusal::kAccessDenied, context, "a file with more than one name");
  }
  return Status::Ok();
}

bool IsHeldElsewhere(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Holds a file for this handle alone (platform/dos.h, Dos::Open): `open`
// opens it with a share mode that lets others read it but nobody else
// write it, and is tried again while another program has it open for
// writing, for up to `waitMs`. Returns 0 or the Win32 error.
template <typename Opening>
DWORD Hold(Opening open, int waitMs) {
  // Counted from the first refusal: a file had at once needs no clock.
  std::optional<ULONGLONG> deadline;
  for (;;) {
    DWORD error = open();
    if (!IsHeldElsewhere(error)) return error;
    ULONGLONG now = GetTickCount64();
    if (!deadline) deadline = now + static_cast<ULONGLONG>(waitMs);
    if (now >= *deadline) return error;
    Sleep(5);
  }
}

// Opens the existing entry a walk ended at with `desired` access, by its
// name in the directory handle the walk ended in, never through a link,
// and checks that it is the very file the walk looked at, and (still) one
// that may be opened for `access`. Opening for writing holds the file
// (Hold). (Reopening the walk's own handle would be simpler, but wine
// reopens a file by its path from the drive's root, through whatever
// stands on the way by then; Windows opens the name relative to the
// directory's handle.)
Status OpenFound(const WalkEnd& end, const std::wstring& realRoot, Access access,
                 ACCESS_MASK desired, int holdWaitMs, std::string_view context,
                 UniqueHandle* opened) {
  Status status = CheckOpenable(end.info, access, context);
  if (!status.ok()) return status;
  auto open = [&] {
    DWORD share = access == Access::kRead ? kShareAll : FILE_SHARE_READ;
    LONG result = OpenRelative(end.directory, WindowsNameOf(end.name), desired | SYNCHRONIZE, share,
                               Disposition::kOpen, EntryKind::kNotDirectory, opened);
    return result < 0 ? Win32ErrorOf(result) : DWORD{0};
  };
  DWORD error = access == Access::kRead ? open() : Hold(open, holdWaitMs);
  if (IsHeldElsewhere(error)) {
    return Status::Refused(Refusal::kAccessDenied, context, "held by another program");
  }
  if (error != 0) return WindowsError(error, context, Refusal::kAccessDenied);
  HandleInfo info;
  if (!InfoOf(opened->get(), &info)) {
    return WindowsError(GetLastError(), context, Refusal::kAccessDenied);
  }
  if (info.id != end.info.id || !IsWithin(RealPathOf(opened->get()), realRoot)) {
    opened->Reset();
    return Status::Refused(Refusal::kAccessDenied, context, "swapped meanwhile");
  }
  status = CheckOpenable(info, access, context);
  if (!status.ok()) opened->Reset();
  return status;
}

std::wstring FullPathOf(const std::wstring& path) {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  full.resize(length);
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

class WindowsDos final : public Dos {
 public:
  WindowsDos(WindowsSettings settings, std::function<void()> beforeExit)
      : settings(std::move(settings)),
        beforeExit(std::move(beforeExit)),
        standardInput(StandardHandle(this->settings.standardInput, STD_INPUT_HANDLE, &ownInput)),
        standardOutput(
            StandardHandle(this->settings.standardOutput, STD_OUTPUT_HANDLE, &ownOutput)),
        files(standardInput, standardOutput) {
    OpenDrives();
    if (this->settings.currentFromWorkingDirectory) FindWorkingDirectory();
  }

  Status Open(std::string_view path, Access access, Handle* handle) override {
    std::string context = "open " + std::string(path);
    Target target;
    Status status = Resolve(path, context, &target);
    if (!status.ok()) return status;
    if (target.device != shared::DosDevice::kNone) {
      return OpenDevice(target.device, access, path, context, handle);
    }
    if (target.isRoot) return Status::Refused(Refusal::kAccessDenied, context, "a directory");
    if (!target.end.exists()) return Status::Refused(Refusal::kFileNotFound, context);
    UniqueHandle opened;
    status = OpenFound(target.end, *target.realRoot, access,
                       access == Access::kRead ? GENERIC_READ : GENERIC_WRITE, settings.holdWaitMs,
                       context, &opened);
    if (!status.ok()) return status;
    *handle = files.Add(
        {std::move(opened), std::string(path), access == Access::kRead, access == Access::kWrite});
    return Status::Ok();
  }

  Status Create(std::string_view path, Handle* handle) override {
    std::string context = "create " + std::string(path);
    // A file that another program creates between the look and the
    // creation is taken as an existing one on the next round.
    for (int round = 0;; ++round) {
      Target target;
      Status status = Resolve(path, context, &target);
      if (!status.ok()) return status;
      if (target.device != shared::DosDevice::kNone) {
        return OpenDevice(target.device, Access::kWrite, path, context, handle);
      }
      if (target.isRoot) return Status::Refused(Refusal::kAccessDenied, context, "a directory");
      UniqueHandle opened;
      if (target.end.exists()) {
        status = OpenFound(target.end, *target.realRoot, Access::kWrite,
                           GENERIC_READ | GENERIC_WRITE, settings.holdWaitMs, context, &opened);
        if (!status.ok()) return status;
        // Cut only once held.
        if (!SetEndOfFile(opened.get())) {
          return WindowsError(GetLastError(), context, Refusal::kWriteFault);
        }
      } else {
        std::wstring name = WindowsNameOf(shared::UpperDosName(target.end.name));
        LONG created =
            OpenRelative(target.end.directory, name, GENERIC_READ | GENERIC_WRITE | SYNCHRONIZE,
                         FILE_SHARE_READ, Disposition::kCreate, EntryKind::kNotDirectory, &opened);
        if (created < 0 && Win32ErrorOf(created) == ERROR_ALREADY_EXISTS && round < 3) continue;
        if (created < 0) return NtError(created, context, Refusal::kAccessDenied);
      }
      *handle = files.Add({std::move(opened), std::string(path), true, true});
      return Status::Ok();
    }
  }

  Status Close(Handle handle) override {
    std::string context = "close " + files.NameOf(handle);
    std::optional<OpenFiles::File> file = files.Take(handle);
    if (!file) return Status::Refused(Refusal::kInvalidHandle, context);
    if (!CloseHandle(file->handle.Release())) {
      return WindowsError(GetLastError(), context, Refusal::kWriteFault);
    }
    return Status::Ok();
  }

  Status Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) override {
    auto context = [this, handle] { return "read " + files.NameOf(handle); };
    *got = 0;
    HANDLE h = nullptr;
    Status status = files.Reach(handle, Access::kRead, "read", &h);
    if (!status.ok()) return status;
    DWORD read = 0;
    DWORD asked = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    if (!ReadFile(h, into.data(), asked, &read, nullptr)) {
      DWORD error = GetLastError();
      // A pipe whose writer has gone has ended.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return Status::Ok();
      return WindowsError(error, context(), Refusal::kReadFault);
    }
    *got = read;
    return Status::Ok();
  }

  Status Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) override {
    auto context = [this, handle] { return "write " + files.NameOf(handle); };
    *taken = 0;
    HANDLE h = nullptr;
    Status status = files.Reach(handle, Access::kWrite, "write", &h);
    if (!status.ok()) return status;
    if (bytes.empty()) {
      if (IsDiskFile(handle, h) && !SetEndOfFile(h)) {
        return WindowsError(GetLastError(), context(), Refusal::kWriteFault);
      }
      return Status::Ok();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD wrote = 0;
      DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
      BOOL ok = WriteFile(h, bytes.data() + done, asked, &wrote, nullptr);
      done += wrote;
      if (ok && wrote > 0) continue;
      DWORD error = ok ? ERROR_DISK_FULL : GetLastError();
      // A full disk takes what it can and reports the count, as DOS does.
      if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) break;
      *taken = done;
      return WindowsError(error, context(), Refusal::kWriteFault);
    }
    *taken = done;
    return Status::Ok();
  }

  Status Seek(Handle handle, std::int64_t offset, SeekOrigin origin,
              std::uint64_t* position) override {
    HANDLE h = nullptr;
    Status status = files.Reach(handle, "seek", &h);
    if (!status.ok()) return status;
    DWORD method = origin == SeekOrigin::kStart     ? FILE_BEGIN
                   : origin == SeekOrigin::kCurrent ? FILE_CURRENT
                                                    : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER result;
    if (!SetFilePointerEx(h, distance, &result, method)) {
      return WindowsError(GetLastError(), "seek " + files.NameOf(handle), Refusal::kGeneralFailure);
    }
    *position = static_cast<std::uint64_t>(result.QuadPart);
    return Status::Ok();
  }

  Status GetDeviceInfo(Handle handle, DeviceInfo* info) override {
    std::string context = "device info " + files.NameOf(handle);
    if (handle == kStandardInput || handle == kStandardOutput) {
      HANDLE h = handle == kStandardInput ? standardInput : standardOutput;
      DWORD type = GetFileType(h);
      if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return WindowsError(GetLastError(), context, Refusal::kInvalidHandle);
      }
      DWORD mode = 0;
      bool console = type == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
      *info = {type == FILE_TYPE_CHAR, console && handle == kStandardInput,
               console && handle == kStandardOutput};
      return Status::Ok();
    }
    const OpenFiles::File* file = files.Find(handle);
    if (file == nullptr) return Status::Refused(Refusal::kInvalidHandle, context);
    *info = {file->isDevice, file->consoleInput, file->consoleOutput};
    return Status::Ok();
  }

  Status SetRawMode(Handle handle) override {
    const OpenFiles::File* file = files.Find(handle);
    if (file == nullptr || !file->isDevice) {
      return Status::Refused(Refusal::kInvalidHandle, "raw mode " + files.NameOf(handle));
    }
    return Status::Ok();  // Windows's devices translate nothing
  }

  char CurrentDrive() override { return settings.currentDrive; }

  Status CurrentDirectory(char drive, std::string* directory) override {
    std::string context = std::string("current directory of ") + drive + ":";
    const WindowsDrive* found = nullptr;
    Status status = DriveFor(drive, context, &found);
    if (!status.ok()) return status;
    if (unnamedCurrentDirectories.count(drive) != 0) {
      return Status::Refused(Refusal::kPathNotFound, context,
                             "the working directory has no DOS name");
    }
    auto it = settings.currentDirectories.find(drive);
    *directory = it == settings.currentDirectories.end() ? std::string() : it->second;
    return Status::Ok();
  }

  void DirectConsoleOutput(std::uint8_t byte) override {
    DWORD wrote = 0;
    WriteFile(standardOutput, &byte, 1, &wrote, nullptr);
  }

  bool BreakChecking() override { return windows::BreakChecking(); }
  void SetBreakChecking(bool on) override { windows::SetBreakChecking(on); }

  void DeferTermination() override { windows::DeferTermination(); }
  void AllowTermination() override { windows::AllowTermination(); }

  void Exit(int status) override {
    if (beforeExit) beforeExit();
    ExitProcess(static_cast<UINT>(status));
  }

 private:
  // The process's standard handle, or `given`; NUL, held in `own`, when
  // there is none.
  static HANDLE StandardHandle(HANDLE given, DWORD which, UniqueHandle* own) {
    HANDLE handle = given != nullptr ? given : GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
    own->Reset(CreateFileW(L"\\\\.\\NUL", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    return own->get();
  }

  // A handle this program opened is a disk file unless it is a device:
  // only those are opened. The standard handles' `h` is asked.
  bool IsDiskFile(Handle handle, HANDLE h) const {
    const OpenFiles::File* file = files.Find(handle);
    if (file != nullptr) return !file->isDevice;
    return GetFileType(h) == FILE_TYPE_DISK;
  }

  Status OpenDevice(shared::DosDevice device, Access access, std::string_view path,
                    std::string_view context, Handle* handle) {
    OpenFiles::File entry;
    entry.name = std::string(path);
    entry.readable = access == Access::kRead;
    entry.writable = access == Access::kWrite;
    entry.isDevice = true;
    if (device == shared::DosDevice::kNul) {
      entry.handle.Reset(CreateFileW(L"\\\\.\\NUL", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr));
    } else if (device == shared::DosDevice::kConsole) {
      // DOS's CON device: its bytes go through standard input and output,
      // and it answers as the console whatever those are, as on DOS.
      HANDLE source = access == Access::kRead ? standardInput : standardOutput;
      HANDLE copy = nullptr;
      if (DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &copy, 0, FALSE,
                          DUPLICATE_SAME_ACCESS)) {
        entry.handle.Reset(copy);
      }
      entry.consoleInput = true;
      entry.consoleOutput = true;
    } else {
      // The printers and serial ports are the BBS's: a door leaves them be.
      return Status::Refused(Refusal::kDeviceUnavailable, context);
    }
    if (!entry.handle.valid()) {
      return WindowsError(GetLastError(), context, Refusal::kDeviceUnavailable);
    }
    *handle = files.Add(std::move(entry));
    return Status::Ok();
  }

  // The mapped drives are opened at start, each as Windows follows its
  // path. A drive whose path lies inside another's must lie inside it
  // still once opened, so that nobody who can write in the outer one can
  // swap the inner one for a link out of it. Windows's own drives are
  // opened when first used.
  void OpenDrives() {
    if (settings.drives.empty()) {
      windowsDrives = GetLogicalDrives();
      return;
    }
    std::map<char, std::wstring> written;
    for (const auto& [letter, path] : settings.drives) {
      drives[letter] = OpenDriveRoot(path);
      written[letter] = FullPathOf(path);
    }
    for (auto& [inner, drive] : drives) {
      for (const auto& [outer, other] : drives) {
        if (outer == inner || !drive.root.valid() || !other.root.valid()) continue;
        // Where the two paths lie as written, made full.
        std::optional<std::wstring_view> below =
            RestWithinIgnoringCase(written[inner], written[outer]);
        if (below && !below->empty() && !IsWithin(drive.realRoot, other.realRoot)) {
          drive.root.Reset();
        }
      }
    }
  }

  // The drive of `letter`, ready to walk, or the refusal: kInvalidDrive for
  // a letter that names none, kDriveNotReady for one whose directory is
  // missing.
  Status DriveFor(char letter, std::string_view context, const WindowsDrive** found) {
    auto it = drives.find(letter);
    if (it == drives.end() && settings.drives.empty() && (windowsDrives >> (letter - 'A') & 1)) {
      it = drives
               .emplace(letter, OpenDriveRoot(std::wstring(L"\\\\?\\") +
                                              static_cast<wchar_t>(letter) + L":\\"))
               .first;
    }
    if (it == drives.end()) return Status::Refused(Refusal::kInvalidDrive, context);
    if (!it->second.root.valid()) {
      return Status::Refused(Refusal::kDriveNotReady, context, "its directory is missing");
    }
    *found = &it->second;
    return Status::Ok();
  }

  void FindWorkingDirectory() {
    std::wstring working(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(working.size()), working.data());
    if (length >= working.size()) {
      working.resize(length);
      length = GetCurrentDirectoryW(length, working.data());
    }
    working.resize(length);
    // Where there are no mappings, only the working directory's own drive
    // can hold it.
    std::vector<char> candidates;
    if (settings.drives.empty()) {
      char letter = working.size() >= 2 && working[1] == L':' && working[0] < 0x80
                        ? shared::DriveOfLetter(static_cast<char>(working[0]))
                        : 0;
      const WindowsDrive* ignored = nullptr;
      settings.currentDrive = letter != 0 ? letter : 'C';
      if (letter != 0 && DriveFor(letter, "", &ignored).ok()) candidates.push_back(letter);
    } else {
      settings.currentDrive = settings.drives.begin()->first;
      for (const auto& [letter, drive] : drives) candidates.push_back(letter);
    }
    UniqueHandle here(CreateFileW(L".", kLookAccess, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring real = here.valid() ? RealPathOf(here.get()) : std::wstring();
    std::size_t deepest = 0;
    for (char letter : candidates) {
      const WindowsDrive& drive = drives[letter];
      if (!drive.root.valid() || real.empty() || !IsWithin(real, drive.realRoot)) continue;
      std::wstring_view below = std::wstring_view(real).substr(drive.realRoot.size());
      std::string dosDirectory;
      if (DosDirectoryOf(drive, below, &keptAliases, &cache, &dosDirectory)) {
        settings.currentDirectories[letter] = std::move(dosDirectory);
      } else {
        unnamedCurrentDirectories.insert(letter);
      }
      if (drive.realRoot.size() + 1 > deepest) {
        deepest = drive.realRoot.size() + 1;
        settings.currentDrive = letter;
      }
    }
  }

  Status Resolve(std::string_view path, std::string_view context, Target* target) {
    shared::DosPath parsed;
    Status status = shared::ParseDosPath(path, *this, context, &parsed);
    if (!status.ok()) return status;
    const WindowsDrive* drive = nullptr;
    status = DriveFor(parsed.drive, context, &drive);
    if (!status.ok()) return status;
    target->device = parsed.device;
    target->realRoot = &drive->realRoot;
    if (parsed.components.empty()) {
      target->isRoot = true;
      return Status::Ok();
    }
    if (parsed.device != shared::DosDevice::kNone) {
      // A device is in every directory that exists.
      parsed.components.pop_back();
      if (parsed.components.empty()) return Status::Ok();
      WalkEnd directory;
      status = WalkDrivePath(*drive, keptAliases, &cache, parsed.components, context, &directory);
      if (status.ok() && (!directory.exists() || !directory.info.IsDirectory())) {
        status = Status::Refused(Refusal::kPathNotFound, context);
      }
      return status;
    }
    return WalkDrivePath(*drive, keptAliases, &cache, parsed.components, context, &target->end);
  }

  WindowsSettings settings;
  std::function<void()> beforeExit;
  // NUL, where the process has no standard input or output of its own.
  UniqueHandle ownInput;
  UniqueHandle ownOutput;
  HANDLE standardInput = nullptr;
  HANDLE standardOutput = nullptr;
  OpenFiles files;
  // Windows's drive letters, one bit each from A:, where nothing is mapped.
  DWORD windowsDrives = 0;
  // What the walks have learnt of the drives' directories, for the run.
  DirectoryCache cache;
  std::map<char, WindowsDrive> drives;
  // Drives whose current directory is refused, never taken for another
  // one: the working directory lies on them but could not be given a DOS
  // name.
  std::set<char> unnamedCurrentDirectories;
  // The aliases in the current directories' DOS names, by the directory
  // they are in, kept for the run.
  shared::KeptAliases keptAliases;
};

}  // namespace

WindowsSettings WindowsSettingsFromEnvironment() {
  WindowsSettings settings;
  constexpr std::wstring_view kPrefix = L"DOORHOP_DRIVE_";
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* variable = block; variable != nullptr && *variable != L'\0';
       variable += std::wstring_view(variable).size() + 1) {
    std::wstring_view entry = variable;
    if (entry.size() < kPrefix.size() + 3 ||
        CompareStringOrdinal(entry.data(), static_cast<int>(kPrefix.size()), kPrefix.data(),
                             static_cast<int>(kPrefix.size()), TRUE) != CSTR_EQUAL) {
      continue;
    }
    wchar_t letter = entry[kPrefix.size()];
    char drive = letter < 0x80 ? shared::DriveOfLetter(static_cast<char>(letter)) : 0;
    if (drive == 0 || entry[kPrefix.size() + 1] != L'=') continue;
    std::wstring_view directory = entry.substr(kPrefix.size() + 2);
    if (!directory.empty()) settings.drives[drive] = std::wstring(directory);
  }
  if (block != nullptr) FreeEnvironmentStringsW(block);
  settings.currentFromWorkingDirectory = true;
  return settings;
}

std::unique_ptr<Dos> NewWindowsDos(WindowsSettings settings, std::function<void()> beforeExit) {
  return std::make_unique<WindowsDos>(std::move(settings), std::move(beforeExit));
}

}  // namespace doorhop::platform::windows
