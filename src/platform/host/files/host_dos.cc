#include "platform/host/files/host_dos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/host/ending_signals.h"
#include "platform/host/files/drive_walk.h"
#include "platform/host/files/host_error.h"
#include "platform/host/job_control.h"
#include "platform/shared/dos_path.h"
#include "platform/shared/open_files.h"

extern char** environ;

namespace doorhop::platform::host::files {
namespace {

bool IsWithin(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return {};
  return resolved;
}

// Where a DOS path leads on the host.
struct Target {
  shared::DosDevice device = shared::DosDevice::kNone;
  bool isRoot = false;  // the path names a drive's root directory
  WalkEnd end;          // otherwise: the entry, or where it would be
};

using OpenFiles = shared::OpenFiles<UniqueFd>;

// Only regular files are opened; one without any write permission is a
// read-only file, also for root. A file with more names than one is not
// written: another of its names may lie outside the drive.
Status CheckOpenable(const struct stat& info, Access access, std::string_view context) {
  if (S_ISDIR(info.st_mode)) return Status::Refused(Refusal::kAccessDenied, context, "a directory");
  if (!S_ISREG(info.st_mode)) {
    return Status::Refused(Refusal::kAccessDenied, context, "not a regular file");
  }
  if (access == Access::kWrite && (info.st_mode & 0222) == 0) {
    return Status::Refused(Refusal::kAccessDenied, context, "read-only");
  }
  if (access == Access::kWrite && info.st_nlink > 1) {
    return Status::Refused(Refusal::kAccessDenied, context, "a file with more than one name");
  }
  return Status::Ok();
}

// Opens the existing entry a walk ended at, never through a link, and
// checks that it is (still) a regular file.
Status OpenExisting(const WalkEnd& end, int flags, Access access, std::string_view context,
                    UniqueFd* fd) {
  Status status = CheckOpenable(end.info, access, context);
  if (!status.ok()) return status;
  // Non-blocking, so that something swapped in for the file meanwhile (a
  // pipe) cannot hang the opening; a regular file ignores the flag.
  fd->Reset(openat(end.directory, end.name.c_str(),
                   flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd->valid()) return HostError(errno, context, Refusal::kAccessDenied);
  // What was opened is checked again: it may have been swapped meanwhile.
  struct stat info;
  if (fstat(fd->get(), &info) != 0) return HostError(errno, context, Refusal::kAccessDenied);
  status = CheckOpenable(info, access, context);
  if (!status.ok()) fd->Reset();
  return status;
}

// Holds a file for this handle alone (platform/dos.h, Dos::Open) with a
// write lock on the whole file. The lock belongs to the open file, so the
// handle's close lets it go; every run of the program respects it and
// waits for it up to `waitMs`. Any program that can read the file can keep
// a read lock on it as long as it likes; runs then wait and fail
// (doc/linux-host.md, "Nodes that share a WWIV directory").
Status Hold(int fd, int waitMs, std::string_view context) {
  // Counted from the first refusal: a lock had at once needs no clock.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  for (;;) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return Status::Ok();
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      return HostError(errno, context, Refusal::kAccessDenied);
    }
    auto now = std::chrono::steady_clock::now();
    if (!deadline) deadline = now + std::chrono::milliseconds(waitMs);
    if (now >= *deadline) {
      return Status::Refused(Refusal::kAccessDenied, context, "held by another program");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class HostDos final : public Dos {
 public:
  HostDos(HostSettings settings, std::function<void()> beforeExit)
      : settings(std::move(settings)),
        beforeExit(std::move(beforeExit)),
        files(this->settings.standardInputFd, this->settings.standardOutputFd) {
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
    if (!target.end.exists) return Status::Refused(Refusal::kFileNotFound, context);
    UniqueFd fd;
    status = OpenExisting(target.end, access == Access::kWrite ? O_WRONLY : O_RDONLY, access,
                          context, &fd);
    if (status.ok() && access == Access::kWrite)
      status = Hold(fd.get(), settings.holdWaitMs, context);
    if (!status.ok()) return status;
    *handle = files.Add(
        {std::move(fd), std::string(path), access == Access::kRead, access == Access::kWrite});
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
      UniqueFd fd;
      if (target.end.exists) {
        status = OpenExisting(target.end, O_RDWR, Access::kWrite, context, &fd);
        if (status.ok()) status = Hold(fd.get(), settings.holdWaitMs, context);
        if (status.ok() && ftruncate(fd.get(), 0) != 0) {
          status = HostError(errno, context, Refusal::kWriteFault);
        }
        if (!status.ok()) return status;
      } else {
        std::string name = shared::UpperDosName(target.end.name);
        fd.Reset(openat(target.end.directory, name.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666));
        if (!fd.valid() && errno == EEXIST && round < 3) continue;
        if (!fd.valid()) return HostError(errno, context, Refusal::kAccessDenied);
        status = Hold(fd.get(), settings.holdWaitMs, context);
        if (!status.ok()) return status;
      }
      *handle = files.Add({std::move(fd), std::string(path), true, true});
      return Status::Ok();
    }
  }

  Status Close(Handle handle) override {
    std::string context = "close " + files.NameOf(handle);
    std::optional<OpenFiles::File> file = files.Take(handle);
    if (!file) return Status::Refused(Refusal::kInvalidHandle, context);
    if (::close(file->handle.Release()) != 0 && errno != EINTR) {
      return HostError(errno, context, Refusal::kWriteFault);
    }
    return Status::Ok();
  }

  Status Read(Handle handle, std::span<std::uint8_t> into, std::size_t* got) override {
    auto context = [this, handle] { return "read " + files.NameOf(handle); };
    *got = 0;
    int fd = -1;
    Status status = files.Reach(handle, Access::kRead, "read", &fd);
    if (!status.ok()) return status;
    for (;;) {
      ssize_t n = ::read(fd, into.data(), into.size());
      if (n >= 0) {
        *got = static_cast<std::size_t>(n);
        return Status::Ok();
      }
      if (errno != EINTR) return HostError(errno, context(), Refusal::kReadFault);
    }
  }

  Status Write(Handle handle, std::span<const std::uint8_t> bytes, std::size_t* taken) override {
    auto context = [this, handle] { return "write " + files.NameOf(handle); };
    *taken = 0;
    int fd = -1;
    Status status = files.Reach(handle, Access::kWrite, "write", &fd);
    if (!status.ok()) return status;
    if (bytes.empty()) {
      if (!IsRegularFile(handle, fd)) return Status::Ok();
      off_t position = lseek(fd, 0, SEEK_CUR);
      if (position < 0 || ftruncate(fd, position) != 0) {
        return HostError(errno, context(), Refusal::kWriteFault);
      }
      return Status::Ok();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // A full disk, or a file that has reached its size limit, takes what
      // it can and reports the count, as DOS does.
      if (n == 0 || errno == ENOSPC || errno == EFBIG || errno == EDQUOT) break;
      *taken = done;
      return HostError(errno, context(), Refusal::kWriteFault);
    }
    *taken = done;
    return Status::Ok();
  }

  Status Seek(Handle handle, std::int64_t offset, SeekOrigin origin,
              std::uint64_t* position) override {
    int fd = -1;
    Status status = files.Reach(handle, "seek", &fd);
    if (!status.ok()) return status;
    int whence = origin == SeekOrigin::kStart     ? SEEK_SET
                 : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
    off_t result = lseek(fd, static_cast<off_t>(offset), whence);
    if (result < 0) {
      return HostError(errno, "seek " + files.NameOf(handle), Refusal::kGeneralFailure);
    }
    *position = static_cast<std::uint64_t>(result);
    return Status::Ok();
  }

  Status GetDeviceInfo(Handle handle, DeviceInfo* info) override {
    std::string context = "device info " + files.NameOf(handle);
    if (handle == kStandardInput || handle == kStandardOutput) {
      int fd = handle == kStandardInput ? settings.standardInputFd : settings.standardOutputFd;
      struct stat st;
      if (fstat(fd, &st) != 0) return HostError(errno, context, Refusal::kInvalidHandle);
      bool terminal = isatty(fd) != 0;
      *info = {S_ISCHR(st.st_mode), terminal && handle == kStandardInput,
               terminal && handle == kStandardOutput};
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
    return Status::Ok();  // host devices translate nothing
  }

  char CurrentDrive() override { return settings.currentDrive; }

  Status CurrentDirectory(char drive, std::string* directory) override {
    std::string context = std::string("current directory of ") + drive + ":";
    auto found = drives.find(drive);
    if (found == drives.end()) return Status::Refused(Refusal::kInvalidDrive, context);
    if (!found->second.root.valid()) {
      return Status::Refused(Refusal::kDriveNotReady, context, "its host directory is missing");
    }
    if (settings.unnamedCurrentDirectories.count(drive) != 0) {
      return Status::Refused(Refusal::kPathNotFound, context,
                             "the working directory has no DOS name");
    }
    auto it = settings.currentDirectories.find(drive);
    *directory = it == settings.currentDirectories.end() ? std::string() : it->second;
    return Status::Ok();
  }

  void DirectConsoleOutput(std::uint8_t byte) override {
    // A terminal the program is in the background of is none
    // (platform/host/terminal/host_terminal.h): writing to it could stop
    // the program.
    int fd = settings.standardOutputFd;
    if (!InForeground(fd)) return;
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
  }

  bool BreakChecking() override {
    struct sigaction current;
    sigaction(SIGINT, nullptr, &current);
    return current.sa_handler != SIG_IGN;
  }

  void SetBreakChecking(bool on) override {
    struct sigaction action {};
    action.sa_handler = on ? SIG_DFL : SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
  }

  void DeferTermination() override { BlockTerminationSignals(); }
  void AllowTermination() override { UnblockTerminationSignals(); }

  void Exit(int status) override {
    if (beforeExit) beforeExit();
    _exit(status);
  }

 private:
  // A handle this program opened is a regular file unless it is a device:
  // only those are opened. The standard handles' `fd` is asked.
  bool IsRegularFile(Handle handle, int fd) const {
    const OpenFiles::File* file = files.Find(handle);
    if (file != nullptr) return !file->isDevice;
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  }

  Status OpenDevice(shared::DosDevice device, Access access, std::string_view path,
                    std::string_view context, Handle* handle) {
    OpenFiles::File entry;
    entry.name = std::string(path);
    entry.readable = access == Access::kRead;
    entry.writable = access == Access::kWrite;
    entry.isDevice = true;
    if (device == shared::DosDevice::kNul) {
      entry.handle.Reset(::open("/dev/null", O_RDWR | O_CLOEXEC));
    } else if (device == shared::DosDevice::kConsole) {
      // DOS's CON device: its bytes go through standard input and output,
      // and it answers as the console whatever those are, as on DOS.
      int source = access == Access::kRead ? settings.standardInputFd : settings.standardOutputFd;
      entry.handle.Reset(fcntl(source, F_DUPFD_CLOEXEC, 3));
      entry.consoleInput = true;
      entry.consoleOutput = true;
    } else {
      return Status::Refused(Refusal::kDeviceUnavailable, context);
    }
    if (!entry.handle.valid()) return HostError(errno, context, Refusal::kDeviceUnavailable);
    *handle = files.Add(std::move(entry));
    return Status::Ok();
  }

  // A drive inside another is reached through it (drive_walk.h). Which
  // directories are drives' roots is learnt first, each opened on its own
  // way; then, where there are others, each drive is opened for good with
  // the others' roots known, whatever the order or the spelling of their
  // paths.
  void OpenDrives() {
    std::map<char, HostDrive> alone;
    std::vector<const HostDrive*> found;
    for (const auto& [letter, directory] : settings.drives) {
      HostDrive& drive = alone[letter] = OpenDriveRoot(directory, {}, &cache);
      if (drive.root.valid()) found.push_back(&drive);
    }
    for (const auto& [letter, directory] : settings.drives) {
      HostDrive& drive = alone[letter];
      // Alone, a drive has no other's root on its way; missing, it stays so.
      if (found.size() < 2 || !drive.root.valid()) {
        drives[letter] = std::move(drive);
        continue;
      }
      std::vector<const HostDrive*> others;
      for (const HostDrive* other : found) {
        if (other != &drive) others.push_back(other);
      }
      drives[letter] = OpenDriveRoot(directory, others, &cache);
    }
  }

  void FindWorkingDirectory() {
    std::string working = RealPath(".");
    settings.currentDrive = settings.drives.begin()->first;
    // A working directory that is gone lies in no drive, and its drive's
    // root would be another node's: paths relative to it are refused.
    if (working.empty()) settings.unnamedCurrentDirectories.insert(settings.currentDrive);
    std::size_t deepest = 0;
    for (const auto& [letter, drive] : drives) {
      if (!drive.root.valid() || working.empty()) continue;
      const std::string& root = RealRootOf(drive);
      if (root.empty() || !IsWithin(working, root)) continue;
      std::string_view below = std::string_view(working).substr(root.size());
      std::string dosDirectory;
      if (DosDirectoryOf(drive, below, &keptAliases, &cache, &dosDirectory)) {
        settings.currentDirectories[letter] = std::move(dosDirectory);
      } else {
        settings.unnamedCurrentDirectories.insert(letter);
      }
      if (root.size() + 1 > deepest) {
        deepest = root.size() + 1;
        settings.currentDrive = letter;
      }
    }
  }

  Status Resolve(std::string_view path, std::string_view context, Target* target) {
    shared::DosPath parsed;
    Status status = shared::ParseDosPath(path, *this, context, &parsed);
    if (!status.ok()) return status;
    auto drive = drives.find(parsed.drive);
    if (drive == drives.end()) return Status::Refused(Refusal::kInvalidDrive, context);
    if (!drive->second.root.valid()) {
      return Status::Refused(Refusal::kDriveNotReady, context, "its host directory is missing");
    }
    target->device = parsed.device;
    if (parsed.components.empty()) {
      target->isRoot = true;
      return Status::Ok();
    }
    if (parsed.device != shared::DosDevice::kNone) {
      // A device is in every directory that exists.
      parsed.components.pop_back();
      if (parsed.components.empty()) return Status::Ok();
      WalkEnd directory;
      status =
          WalkDrivePath(drive->second, keptAliases, &cache, parsed.components, context, &directory);
      if (status.ok() && (!directory.exists || !S_ISDIR(directory.info.st_mode))) {
        status = Status::Refused(Refusal::kPathNotFound, context);
      }
      return status;
    }
    return WalkDrivePath(drive->second, keptAliases, &cache, parsed.components, context,
                         &target->end);
  }

  HostSettings settings;
  std::function<void()> beforeExit;
  // What the walks have learnt of the drives' directories, for the run.
  DirectoryCache cache;
  std::map<char, HostDrive> drives;
  // The aliases in the current directories' DOS names, by the directory
  // they are in, kept for the run.
  shared::KeptAliases keptAliases;
  OpenFiles files;
};

}  // namespace

HostSettings HostSettingsFromEnvironment() {
  HostSettings settings;
  constexpr std::string_view kPrefix = "DOORHOP_DRIVE_";
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    std::string_view entry = *variable;
    if (entry.size() < kPrefix.size() + 3 || entry.compare(0, kPrefix.size(), kPrefix) != 0)
      continue;
    char letter = shared::DriveOfLetter(entry[kPrefix.size()]);
    if (letter == 0 || entry[kPrefix.size() + 1] != '=') continue;
    std::string_view directory = entry.substr(kPrefix.size() + 2);
    if (!directory.empty()) settings.drives[letter] = std::string(directory);
  }
  if (settings.drives.empty()) {
    settings.drives['C'] = ".";
    settings.currentDrive = 'C';
  } else {
    settings.currentFromWorkingDirectory = true;
  }
  return settings;
}

std::unique_ptr<Dos> NewHostDos(HostSettings settings, std::function<void()> beforeExit) {
  return std::make_unique<HostDos>(std::move(settings), std::move(beforeExit));
}

}  // namespace doorhop::platform::host::files
