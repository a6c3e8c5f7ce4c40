#include "platform/host/drive_walk.h"

#include <dirent.h>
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

// The host entry of `directory` that a DOS name finds: the same name, else
// the first in byte order that matches it apart from the case of a to z;
// empty when none does.
std::string MatchDosName(int directory, const std::string& dosName) {
  struct stat info;
  if (fstatat(directory, dosName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return dosName;
  int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return {};
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return {};
  }
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (SameDosName(name, dosName) && (best.empty() || name < best)) best = name;
  }
  closedir(dir);
  return best;
}

class Walker {
 public:
  Walker(const HostDrive& drive, std::string_view context) : drive(drive), context(context) {}

  Status Walk(const std::vector<std::string>& components, WalkEnd* end) {
    Status status = Restart();
    for (std::size_t i = 0; status.ok() && i < components.size(); ++i) {
      bool last = i + 1 == components.size();
      std::string name = MatchDosName(Current(), components[i]);
      if (name.empty()) {
        if (!last) return Refused(Refusal::kPathNotFound);
        return Missing(components[i], end);
      }
      status = Step(name, last, /*throughLink=*/false, end);
    }
    return status;
  }

 private:
  int Current() const { return stack.back().get(); }
  Status Refused(Refusal refusal, std::string_view detail = {}) const {
    return Status::Refused(refusal, context, detail);
  }

  // Back at the drive's root.
  Status Restart() {
    stack.clear();
    UniqueFd root(fcntl(drive.root.get(), F_DUPFD_CLOEXEC, 0));
    if (!root.valid()) return HostError(errno, context, Refusal::kGeneralFailure);
    stack.push_back(std::move(root));
    return Status::Ok();
  }

  Status Missing(const std::string& name, WalkEnd* end) {
    end->directory = std::move(stack.back());
    end->name = name;
    end->exists = false;
    return Status::Ok();
  }

  // The walk ends at the current directory itself, reached by a link.
  Status AtCurrentDirectory(WalkEnd* end) {
    struct stat info;
    if (fstat(Current(), &info) != 0) return HostError(errno, context, Refusal::kPathNotFound);
    end->directory = std::move(stack.back());
    end->name = ".";
    end->exists = true;
    end->info = info;
    return Status::Ok();
  }

  // One step to the entry `name` of the current directory; `last` when it
  // ends the walk.
  Status Step(const std::string& name, bool last, bool throughLink, WalkEnd* end) {
    struct stat info;
    if (fstatat(Current(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return HostError(errno, context, Refusal::kPathNotFound);
      if (!last) return Refused(Refusal::kPathNotFound);
      if (throughLink) return Refused(Refusal::kAccessDenied, "a link that leads nowhere");
      return Missing(name, end);
    }
    if (S_ISLNK(info.st_mode)) return FollowLink(name, last, end);
    if (last) {
      end->directory = std::move(stack.back());
      end->name = name;
      end->exists = true;
      end->info = info;
      return Status::Ok();
    }
    if (!S_ISDIR(info.st_mode)) return Refused(Refusal::kPathNotFound);
    // Never a link: one swapped in since the look above makes this fail.
    UniqueFd next(openat(Current(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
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
      Status status = Restart();
      if (!status.ok()) return status;
    } else {
      parts = HostComponents(text);
    }
    if (parts.empty()) return last ? AtCurrentDirectory(end) : Status::Ok();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      bool partLast = last && i + 1 == parts.size();
      if (parts[i] == "..") {
        if (stack.size() == 1) return Refused(Refusal::kAccessDenied, "a link out of the drive");
        stack.pop_back();
        if (partLast) return AtCurrentDirectory(end);
        continue;
      }
      Status status = Step(parts[i], partLast, /*throughLink=*/true, end);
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
  std::vector<UniqueFd> stack;  // the directories from the root down
  int links = 0;
};

}  // namespace

Status WalkDrivePath(const HostDrive& drive, const std::vector<std::string>& components,
                     std::string_view context, WalkEnd* end) {
  return Walker(drive, context).Walk(components, end);
}

}  // namespace doorhop::platform::host
