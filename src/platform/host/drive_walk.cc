#include "platform/host/drive_walk.h"

#include <dirent.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/host/host_error.h"

namespace doorhop::platform::host {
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

// The host entry of `directory` that a DOS name finds: the same name, else
// the first in byte order that matches it apart from the case of a to z.
Entry MatchDosName(int directory, const std::string& dosName) {
  Entry found;
  if (fstatat(directory, dosName.c_str(), &found.info, AT_SYMLINK_NOFOLLOW) == 0) {
    found.name = dosName;
    return found;
  }
  UniqueFd listing(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing.valid()) return found;
  std::string best;
  alignas(dirent64) char buffer[8192];
  for (;;) {
    ssize_t length = getdents64(listing.get(), buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (SameDosName(name, dosName) && (best.empty() || name < best)) best = name;
    }
  }
  if (!best.empty() && fstatat(directory, best.c_str(), &found.info, AT_SYMLINK_NOFOLLOW) == 0) {
    found.name = std::move(best);
  }
  return found;
}

class Walker {
 public:
  Walker(const HostDrive& drive, std::string_view context) : drive(drive), context(context) {}

  Status Walk(const std::vector<std::string>& components, WalkEnd* end) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      bool last = i + 1 == components.size();
      Entry entry = MatchDosName(Current(), components[i]);
      if (entry.name.empty()) {
        if (!last) return Refused(Refusal::kPathNotFound);
        return End(components[i], nullptr, end);
      }
      Status status = Step(entry, last, end);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

 private:
  // The directory the walk stands in: the last one opened, or the root.
  int Current() const { return stack.empty() ? drive.root.get() : stack.back().get(); }
  Status Refused(Refusal refusal, std::string_view detail = {}) const {
    return Status::Refused(refusal, context, detail);
  }

  // Where the walk ends: the entry `name` of the current directory, with
  // what it is, or none when it is missing.
  Status End(const std::string& name, const struct stat* info, WalkEnd* end) {
    if (stack.empty()) {
      end->directory.Reset(fcntl(drive.root.get(), F_DUPFD_CLOEXEC, 0));
      if (!end->directory.valid()) return HostError(errno, context, Refusal::kGeneralFailure);
    } else {
      end->directory = std::move(stack.back());
    }
    end->name = name;
    end->exists = info != nullptr;
    if (info != nullptr) end->info = *info;
    return Status::Ok();
  }

  // The walk ends at the current directory itself, reached by a link.
  Status AtCurrentDirectory(WalkEnd* end) {
    struct stat info;
    if (fstat(Current(), &info) != 0) return HostError(errno, context, Refusal::kPathNotFound);
    return End(".", &info, end);
  }

  // The entry of the current directory that a link's target names, by its
  // host name, or none.
  Entry Look(const std::string& name) const {
    Entry entry;
    if (fstatat(Current(), name.c_str(), &entry.info, AT_SYMLINK_NOFOLLOW) == 0) entry.name = name;
    return entry;
  }

  // One step to `entry` of the current directory; `last` when it ends the
  // walk.
  Status Step(const Entry& entry, bool last, WalkEnd* end) {
    if (S_ISLNK(entry.info.st_mode)) return FollowLink(entry.name, last, end);
    if (last) return End(entry.name, &entry.info, end);
    if (!S_ISDIR(entry.info.st_mode)) return Refused(Refusal::kPathNotFound);
    // Never a link: one swapped in since the look makes this fail.
    UniqueFd next(openat(Current(), entry.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) return Refused(Refusal::kPathNotFound);
    stack.push_back(std::move(next));
    return Status::Ok();
  }

  Status FollowLink(const std::string& name, bool last, WalkEnd* end) {
    if (++links > kMaxLinks) return Refused(Refusal::kAccessDenied, "too many links");
    char target[PATH_MAX];
    ssize_t length = readlinkat(Current(), name.c_str(), target, sizeof target);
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
    if (parts.empty()) return last ? AtCurrentDirectory(end) : Status::Ok();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      bool partLast = last && i + 1 == parts.size();
      if (parts[i] == "..") {
        if (stack.empty()) return Refused(Refusal::kAccessDenied, "a link out of the drive");
        stack.pop_back();
        if (partLast) return AtCurrentDirectory(end);
        continue;
      }
      Entry entry = Look(parts[i]);
      if (entry.name.empty()) {
        if (!partLast) return Refused(Refusal::kPathNotFound);
        return Refused(Refusal::kAccessDenied, "a link that leads nowhere");
      }
      Status status = Step(entry, partLast, end);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

  // The components below the drive's root of an absolute link target, when
  // it lies inside the drive: as written under the root's real path, or,
  // for a target written through other links, as the host resolves it now
  // (what is then walked is checked step by step all the same).
  bool InsideDrive(const std::string& target, std::vector<std::string>* parts) const {
    std::vector<std::string> rootParts = HostComponents(drive.realRoot);
    std::vector<std::string> written = HostComponents(target);
    if (written.size() >= rootParts.size() &&
        std::equal(rootParts.begin(), rootParts.end(), written.begin())) {
      parts->assign(written.begin() + static_cast<std::ptrdiff_t>(rootParts.size()), written.end());
      return true;
    }
    char resolved[PATH_MAX];
    if (realpath(target.c_str(), resolved) == nullptr) return false;
    std::vector<std::string> real = HostComponents(resolved);
    if (real.size() < rootParts.size() || !std::equal(rootParts.begin(), rootParts.end(), real.begin())) {
      return false;
    }
    parts->assign(real.begin() + static_cast<std::ptrdiff_t>(rootParts.size()), real.end());
    return true;
  }

  const HostDrive& drive;
  std::string_view context;
  std::vector<UniqueFd> stack;  // the directories below the root, down to the current one
  int links = 0;
};

}  // namespace

Status WalkDrivePath(const HostDrive& drive, const std::vector<std::string>& components,
                     std::string_view context, WalkEnd* end) {
  return Walker(drive, context).Walk(components, end);
}

}  // namespace doorhop::platform::host
