#include "platform/host/files/drive_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

#include "platform/host/files/host_error.h"
#include "platform/shared/dos_name_lookup.h"
#include "platform/shared/dos_path.h"

namespace doorhop::platform::host::files {
namespace {

constexpr int kMaxLinks = 40;

// The components of a host path; empty ones and "." are dropped.
std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return parts;
}

// What a name finds in a directory: the entry, as the host looks at it
// without following a link.
struct Entry {
  std::string name;  // empty when nothing matched
  struct stat info {};
};

shared::HostDirectoryId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// A handle on the directory `name` of `at` (`follow`: 0, or O_NOFOLLOW),
// open for reading, so that it can be listed through it; or, on a directory
// the program may pass through but not read, open only as a path.
UniqueFd OpenDirectory(int at, const char* name, int follow) {
  UniqueFd fd(openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | follow));
  if (!fd.valid() && errno == EACCES) {
    fd.Reset(openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | follow));
  }
  return fd;
}

// A step that found nothing to go on in: the directory is missing (or is
// none, or was swapped for a link meanwhile) unless the host says why else.
Status StepFailed(int error, std::string_view context) {
  if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == 0) {
    return Status::Refused(Refusal::kPathNotFound, context);
  }
  return HostError(error, context, Refusal::kPathNotFound);
}

class Walker {
 public:
  Walker(const HostDrive& drive, const shared::KeptAliases& kept, DirectoryCache& cache,
         std::string_view context)
      : drive(drive), kept(kept), cache(cache), context(context) {}

  Status Walk(const std::vector<std::string>& components, WalkEnd* end) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      bool last = i + 1 == components.size();
      // A DOS path has its dots taken out before it gets here; a host name
      // that brings some in (a directory called "..\x") leads nowhere.
      const std::string& component = components[i];
      if (component.empty() || component == "." || component == "..") {
        return Refused(Refusal::kPathNotFound);
      }
      Status status = StepByDosName(component, last, end);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

 private:
  // The directory the walk stands in: the last one entered, or the root.
  HeldDirectory Current() const {
    return stack.empty() ? HeldDirectory{drive.root.get(), drive.rootId} : stack.back();
  }
  Status Refused(Refusal refusal, std::string_view detail = {}) const {
    return Status::Refused(refusal, context, detail);
  }

  // One step by a DOS name, matched against the kept listing of the current
  // directory, or against one taken afresh when the kept one gives no entry
  // that is there (drive_walk.h).
  Status StepByDosName(const std::string& dosName, bool last, WalkEnd* end) {
    for (bool afresh = false;; afresh = true) {
      bool listedNow = false;
      const Listing& listing = cache.ListingOf(Current(), afresh, &listedNow);
      std::string hostName;  // none when the directory could not be listed
      Status status = Status::Ok();
      if (listing.error == 0) {
        status = shared::FindDosName(listing.names, {}, shared::KeptIn(Current().id, kept), dosName,
                                     "host name", context, &hostName);
      }
      int error = listing.error;  // why no entry was found, where the host says
      Entry entry;
      if (status.ok() && !hostName.empty()) entry = Look(hostName, &error);
      if (!listedNow && (!status.ok() || entry.name.empty())) continue;
      if (!status.ok()) return status;
      return Visit(dosName, entry, error, last, /*throughLink=*/false, end);
    }
  }

  // Where the walk ends: the entry `name` of the current directory, with
  // what it is, or none when it is missing.
  Status End(const std::string& name, const struct stat* info, WalkEnd* end) {
    end->directory = Current().handle;
    end->name = name;
    end->exists = info != nullptr;
    if (info != nullptr) end->info = *info;
    return Status::Ok();
  }

  // The walk ends at the current directory itself, reached by a link.
  Status AtCurrentDirectory(WalkEnd* end) {
    struct stat info;
    if (fstat(Current().handle, &info) != 0) {
      return HostError(errno, context, Refusal::kPathNotFound);
    }
    return End(".", &info, end);
  }

  // The entry of the current directory by its host name, or none, with
  // `*error` the host's reason.
  Entry Look(const std::string& name, int* error) const {
    Entry entry;
    if (fstatat(Current().handle, name.c_str(), &entry.info, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.name = name;
    } else {
      *error = errno;
    }
    return entry;
  }

  // Goes on to `entry`, found for `name`. When there is none (`error` the
  // host's reason, 0 for plainly none), the walk fails on the way; at its
  // end `name` is missing, or, reached `throughLink`, the link leads
  // nowhere.
  Status Visit(const std::string& name, const Entry& entry, int error, bool last, bool throughLink,
               WalkEnd* end) {
    if (!entry.name.empty()) return Step(entry, last, end);
    if (!last) return StepFailed(error, context);
    if (throughLink) return Refused(Refusal::kAccessDenied, "a link that leads nowhere");
    return End(name, nullptr, end);
  }

  // One step to `entry` of the current directory; `last` when it ends the
  // walk.
  Status Step(const Entry& entry, bool last, WalkEnd* end) {
    if (S_ISLNK(entry.info.st_mode)) return FollowLink(entry.name, last, end);
    if (last) return End(entry.name, &entry.info, end);
    if (!S_ISDIR(entry.info.st_mode)) return Refused(Refusal::kPathNotFound);
    // The look has just found there the very directory that a handle is
    // held on: that handle is the way in.
    shared::HostDirectoryId id = IdOf(entry.info);
    int fd = cache.HandleOf(id);
    if (fd < 0) {
      // Never a link: one swapped in since the look makes this fail.
      UniqueFd next = OpenDirectory(Current().handle, entry.name.c_str(), O_NOFOLLOW);
      if (!next.valid()) return StepFailed(errno, context);
      // What was opened may have been swapped in since the look.
      struct stat opened;
      if (fstat(next.get(), &opened) != 0) return HostError(errno, context, Refusal::kPathNotFound);
      id = IdOf(opened);
      fd = cache.Hold(id, std::move(next));
    }
    stack.push_back({fd, id});
    return Status::Ok();
  }

  Status FollowLink(const std::string& name, bool last, WalkEnd* end) {
    if (++links > kMaxLinks) return Refused(Refusal::kAccessDenied, "too many links");
    char target[PATH_MAX];
    ssize_t length = readlinkat(Current().handle, name.c_str(), target, sizeof target);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
      return Refused(Refusal::kPathNotFound);  // no longer a link: swapped meanwhile
    }
    std::string_view text(target, static_cast<std::size_t>(length));
    std::vector<std::string> parts;
    if (!text.empty() && text[0] == '/') {
      if (!InsideDrive(std::string(text), &parts)) {
        return Refused(Refusal::kAccessDenied, "a link out of the drive");
      }
      stack.clear();  // back at the root
    } else {
      parts = HostComponents(text);
    }
    return WalkHostNames(parts, last, /*throughLink=*/true, end);
  }

 public:
  // Host names from the current directory: matched exactly, ".." one up
  // but never above the root. `last` when they end the walk; a last one
  // that is missing leads nowhere `throughLink`, else it is missing.
  Status WalkHostNames(const std::vector<std::string>& parts, bool last, bool throughLink,
                       WalkEnd* end) {
    if (parts.empty()) return last ? AtCurrentDirectory(end) : Status::Ok();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      bool partLast = last && i + 1 == parts.size();
      if (parts[i] == "..") {
        if (stack.empty()) return Refused(Refusal::kAccessDenied, "a link out of the drive");
        stack.pop_back();
        if (partLast) return AtCurrentDirectory(end);
        continue;
      }
      int error = 0;
      Entry entry = Look(parts[i], &error);
      Status status = Visit(parts[i], entry, error, partLast, throughLink, end);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

 private:
  // The components below the drive's root of an absolute link target, when
  // it lies inside the drive: as written under the root's real path, or,
  // for a target written through other links, as the host resolves it now
  // (what is then walked is checked step by step all the same).
  bool InsideDrive(const std::string& target, std::vector<std::string>* parts) const {
    std::vector<std::string> rootParts = HostComponents(RealRootOf(drive));
    if (PartsBelow(rootParts, target, parts)) return true;
    char resolved[PATH_MAX];
    return realpath(target.c_str(), resolved) != nullptr && PartsBelow(rootParts, resolved, parts);
  }

  // The components of `path` below `rootParts`, when it lies under them.
  static bool PartsBelow(const std::vector<std::string>& rootParts, std::string_view path,
                         std::vector<std::string>* parts) {
    std::vector<std::string> all = HostComponents(path);
    if (all.size() < rootParts.size() ||
        !std::equal(rootParts.begin(), rootParts.end(), all.begin())) {
      return false;
    }
    parts->assign(all.begin() + static_cast<std::ptrdiff_t>(rootParts.size()), all.end());
    return true;
  }

  const HostDrive& drive;
  const shared::KeptAliases& kept;
  DirectoryCache& cache;
  std::string_view context;
  std::vector<HeldDirectory> stack;  // the directories below the root, down to the current one
  int links = 0;
};

// The drive among `drives` whose root directory `directory` is, if any.
const HostDrive* DriveAt(int directory, const std::vector<const HostDrive*>& drives) {
  struct stat here;
  if (fstat(directory, &here) != 0) return nullptr;
  for (const HostDrive* drive : drives) {
    if (drive->rootId == IdOf(here)) return drive;
  }
  return nullptr;
}

// The host gives its names no aliases itself: all are the shared scheme's.
std::vector<shared::DosAlias> NoHostAliases(const Listing& /*listing*/) { return {}; }

// A host path's components with "x/.." pairs taken out as written, as the
// sysop means them; the ".." that lead above a relative path's start stay.
std::deque<std::string> Normalized(const std::string& path) {
  std::deque<std::string> parts;
  for (std::string& part : HostComponents(path)) {
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else {
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

std::string Joined(bool absolute, const std::deque<std::string>& parts) {
  std::string path = absolute ? "/" : "";
  for (const std::string& part : parts) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  return path.empty() ? "." : path;
}

// The way to a drive's root from the host's root, `pending`, walked as the
// host walks it until it enters the root of one of `others`, and from there
// as a path inside that drive.
UniqueFd WalkWayIn(std::deque<std::string> pending, const std::vector<const HostDrive*>& others,
                   DirectoryCache* cache) {
  UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  int links = 0;
  while (current.valid()) {
    if (const HostDrive* outer = DriveAt(current.get(), others)) {
      // From here on the way lies inside another drive, and is walked as a
      // path in it: links that lead out of it are not followed.
      WalkEnd end;
      std::vector<std::string> rest(pending.begin(), pending.end());
      shared::KeptAliases noAliases;  // host names are matched exactly here
      Walker walker(*outer, noAliases, *cache, "open the drive");
      if (!walker.WalkHostNames(rest, /*last=*/true, /*throughLink=*/false, &end).ok() ||
          !end.exists || !S_ISDIR(end.info.st_mode)) {
        return UniqueFd();
      }
      return OpenDirectory(end.directory, end.name.c_str(), O_NOFOLLOW);
    }
    if (pending.empty()) break;
    std::string part = std::move(pending.front());
    pending.pop_front();
    if (part == "..") {
      current.Reset(openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      continue;
    }
    struct stat info;
    if (fstatat(current.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return UniqueFd();
    if (S_ISLNK(info.st_mode)) {
      char target[PATH_MAX];
      ssize_t length = readlinkat(current.get(), part.c_str(), target, sizeof target);
      if (++links > kMaxLinks || length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
        return UniqueFd();
      }
      std::string text(target, static_cast<std::size_t>(length));
      std::vector<std::string> parts = HostComponents(text);
      pending.insert(pending.begin(), parts.begin(), parts.end());
      if (text[0] == '/') current.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return UniqueFd();
    current.Reset(
        openat(current.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return current;
}

}  // namespace

const std::string& RealRootOf(const HostDrive& drive) {
  if (drive.realRoot) return *drive.realRoot;
  char real[PATH_MAX];
  std::string self = "/proc/self/fd/" + std::to_string(drive.root.get());
  ssize_t length = readlink(self.c_str(), real, sizeof real);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof real) {
    drive.realRoot.emplace(real, static_cast<std::size_t>(length));
  } else {
    drive.realRoot.emplace(realpath(drive.way.c_str(), real) != nullptr ? real : "");
  }
  return *drive.realRoot;
}

HostDrive OpenDriveRoot(const std::string& configured, const std::vector<const HostDrive*>& others,
                        DirectoryCache* cache) {
  HostDrive drive;
  if (configured.empty()) return drive;
  bool absolute = configured[0] == '/';
  std::deque<std::string> parts = Normalized(configured);
  drive.way = Joined(absolute, parts);
  UniqueFd root;
  if (others.empty()) {
    // No other drive's root can lie on the way: it is the host's to follow.
    root = OpenDirectory(AT_FDCWD, drive.way.c_str(), 0);
  } else {
    if (!absolute) {
      char working[PATH_MAX];
      if (getcwd(working, sizeof working) == nullptr) return drive;
      parts = Normalized(std::string(working) + "/" + configured);
    }
    root = WalkWayIn(std::move(parts), others, cache);
  }
  struct stat info;
  // A directory removed meanwhile, such as a working directory that is
  // gone, is missing.
  if (!root.valid() || fstat(root.get(), &info) != 0 || info.st_nlink == 0) return drive;
  drive.root = std::move(root);
  drive.rootId = IdOf(info);
  return drive;
}

Status WalkDrivePath(const HostDrive& drive, const shared::KeptAliases& kept, DirectoryCache* cache,
                     const std::vector<std::string>& components, std::string_view context,
                     WalkEnd* end) {
  return Walker(drive, kept, *cache, context).Walk(components, end);
}

bool DosDirectoryOf(const HostDrive& drive, std::string_view hostPath, shared::KeptAliases* kept,
                    DirectoryCache* cache, std::string* dosDirectory) {
  std::string dos;
  HeldDirectory current{drive.root.get(), drive.rootId};
  for (const std::string& hostName : HostComponents(hostPath)) {
    if (hostName == "..") return false;
    std::string dosName = hostName;
    if (!shared::IsDosName(hostName) &&
        !shared::KeepAlias(current, hostName, NoHostAliases, kept, cache, &dosName)) {
      return false;
    }
    UniqueFd next = OpenDirectory(current.handle, hostName.c_str(), O_NOFOLLOW);
    struct stat info;
    if (!next.valid() || fstat(next.get(), &info) != 0) return false;
    current = {cache->Hold(IdOf(info), std::move(next)), IdOf(info)};
    if (!dos.empty()) dos += '\\';
    dos += dosName;
  }
  *dosDirectory = std::move(dos);
  return true;
}

}  // namespace doorhop::platform::host::files
