#include "platform/windows/drive_walk.h"

#include <optional>

#include "platform/shared/dos_name_lookup.h"
#include "platform/shared/dos_path.h"
#include "platform/windows/host_names.h"
#include "platform/windows/windows_error.h"

namespace doorhop::platform::windows {
namespace {

constexpr int kMaxLinks = 40;

// The names of a Windows path, "\" between them; empty ones and "." are
// dropped.
std::vector<std::wstring> PathNames(std::wstring_view path) {
  std::vector<std::wstring> names;
  while (!path.empty()) {
    std::size_t separator = path.find(L'\\');
    std::wstring_view name = path.substr(0, separator);
    if (!name.empty() && name != L".") names.emplace_back(name);
    path = separator == std::wstring_view::npos ? std::wstring_view() : path.substr(separator + 1);
  }
  return names;
}

bool IsMissing(DWORD error) {
  return error == 0 || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_DIRECTORY;
}

// A step that found nothing to go on in: the directory is missing (or is
// none) unless Windows says why else.
Status StepFailed(DWORD error, std::string_view context) {
  if (IsMissing(error)) return Status::Refused(Refusal::kPathNotFound, context);
  return WindowsError(error, context, Refusal::kPathNotFound);
}

// The aliases Windows gives the listing's names itself: the volume's
// short names.
const std::vector<shared::DosAlias>& ShortNamesOf(const Listing& listing) {
  return listing.shortNames;
}

// Opens a handle on the directory that `look` is a handle on, to list and
// walk. The directory is reopened through the handle itself, so that it is
// the one that was looked at; one the program may pass through but not
// list is opened to pass through only. Returns 0 or the Win32 error.
DWORD OpenToWalk(HANDLE look, UniqueHandle* directory) {
  LONG status = OpenRelative(look, L"", kDirectoryAccess, kShareAll, Disposition::kOpen,
                             EntryKind::kDirectory, directory);
  if (status < 0 && Win32ErrorOf(status) == ERROR_ACCESS_DENIED) {
    status = OpenRelative(look, L"", FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                          Disposition::kOpen, EntryKind::kDirectory, directory);
  }
  return status < 0 ? Win32ErrorOf(status) : 0;
}

class Walker {
 public:
  Walker(const WindowsDrive& drive, const shared::KeptAliases& kept, DirectoryCache& cache,
         std::string_view context)
      : drive(drive), kept(kept), cache(cache), context(context) {}

  Status Walk(const std::vector<std::string>& components, WalkEnd* end) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      bool last = i + 1 == components.size();
      // A DOS path has its dots taken out before it gets here.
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
  // that is there.
  Status StepByDosName(const std::string& dosName, bool last, WalkEnd* end) {
    for (bool afresh = false;; afresh = true) {
      bool listedNow = false;
      const Listing& listing = cache.ListingOf(Current(), afresh, &listedNow);
      std::string name;  // none when the directory could not be listed
      Status status = Status::Ok();
      if (listing.error == 0) {
        status = shared::FindDosName(listing.names, listing.shortNames,
                                     shared::KeptIn(Current().id, kept), dosName, "name", context,
                                     &name);
      }
      DWORD error = listing.error;  // why no entry was found, where Windows says
      std::wstring windowsName = WindowsNameOf(name);
      UniqueHandle look;
      HandleInfo info;
      if (status.ok() && !name.empty()) error = Look(windowsName, &look, &info);
      if (!listedNow && (!status.ok() || !look.valid())) continue;
      if (!status.ok()) return status;
      if (!look.valid()) {
        if (!last) return StepFailed(error, context);
        if (!IsMissing(error)) return WindowsError(error, context, Refusal::kAccessDenied);
        return Missing(dosName, end);
      }
      return Step(windowsName, std::move(look), info, last, end);
    }
  }

  // Looks at the entry `name` of the current directory, never through a
  // link. Returns 0, or the Win32 error when there is none to look at.
  DWORD Look(const std::wstring& name, UniqueHandle* look, HandleInfo* info) const {
    LONG status = OpenRelative(Current().handle, name, kLookAccess, kShareAll, Disposition::kOpen,
                               EntryKind::kAny, look);
    if (status < 0) return Win32ErrorOf(status);
    if (!InfoOf(look->get(), info)) {
      DWORD error = GetLastError();
      look->Reset();
      return error;
    }
    return 0;
  }

  // The walk ends at `name` of the current directory, which is missing.
  Status Missing(const std::string& name, WalkEnd* end) {
    end->directory = Current().handle;
    end->name = name;
    end->entry.Reset();
    return Status::Ok();
  }

  // One step to the entry `name` of the current directory, which `look` is
  // on; `last` when it ends the walk.
  Status Step(const std::wstring& name, UniqueHandle look, const HandleInfo& info, bool last,
              WalkEnd* end) {
    if (info.IsLink()) return FollowLink(look.get(), last, end);
    // Windows may have followed a link of its own accord (wine follows the
    // Unix ones): where the entry really is decides.
    if (!IsWithin(RealPathOf(look.get()), drive.realRoot)) {
      return Refused(Refusal::kAccessDenied, "a link out of the drive");
    }
    if (last) {
      end->directory = Current().handle;
      end->name = DosBytesOf(name);
      end->entry = std::move(look);
      end->info = info;
      return Status::Ok();
    }
    if (!info.IsDirectory()) return Refused(Refusal::kPathNotFound);
    HANDLE directory = cache.HandleOf(info.id);
    if (directory == nullptr) {
      UniqueHandle opened;
      if (DWORD error = OpenToWalk(look.get(), &opened); error != 0) {
        return StepFailed(error, context);
      }
      directory = cache.Hold(info.id, std::move(opened));
    }
    stack.push_back({directory, info.id});
    return Status::Ok();
  }

  Status FollowLink(HANDLE link, bool last, WalkEnd* end) {
    if (++links > kMaxLinks) return Refused(Refusal::kAccessDenied, "too many links");
    LinkTarget target;
    if (!ReadLinkTarget(link, &target)) {
      return Refused(Refusal::kAccessDenied, "a link that cannot be read");
    }
    std::optional<std::wstring_view> rest = target.path;
    if (!target.relative) {
      // Windows compares the names in a link's target without regard to
      // case.
      rest = RestWithinIgnoringCase(target.path, drive.driveRoot);
      if (!rest) return Refused(Refusal::kAccessDenied, "a link out of the drive");
      stack.clear();  // back at the root
    }
    return WalkWindowsNames(PathNames(*rest), last, end);
  }

  // Windows names from the current directory, found as Windows finds them:
  // ".." one up but never above the root. `last` when they end the walk; a
  // last one that is missing leads nowhere.
  Status WalkWindowsNames(const std::vector<std::wstring>& names, bool last, WalkEnd* end) {
    if (names.empty()) return last ? AtCurrentDirectory(end) : Status::Ok();
    for (std::size_t i = 0; i < names.size(); ++i) {
      bool nameLast = last && i + 1 == names.size();
      if (names[i] == L"..") {
        if (stack.empty()) return Refused(Refusal::kAccessDenied, "a link out of the drive");
        stack.pop_back();
        if (nameLast) return AtCurrentDirectory(end);
        continue;
      }
      UniqueHandle look;
      HandleInfo info;
      DWORD error = Look(names[i], &look, &info);
      if (!look.valid()) {
        if (!nameLast) return StepFailed(error, context);
        return Refused(Refusal::kAccessDenied, "a link that leads nowhere");
      }
      Status status = Step(names[i], std::move(look), info, nameLast, end);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

  // The walk ends at the current directory itself, reached by a link.
  Status AtCurrentDirectory(WalkEnd* end) {
    UniqueHandle look;
    HandleInfo info;
    LONG status = OpenRelative(Current().handle, L"", kLookAccess, kShareAll, Disposition::kOpen,
                               EntryKind::kDirectory, &look);
    if (status < 0) return NtError(status, context, Refusal::kPathNotFound);
    if (!InfoOf(look.get(), &info)) {
      return WindowsError(GetLastError(), context, Refusal::kPathNotFound);
    }
    end->directory = Current().handle;
    end->name = ".";
    end->entry = std::move(look);
    end->info = info;
    return Status::Ok();
  }

  const WindowsDrive& drive;
  const shared::KeptAliases& kept;
  DirectoryCache& cache;
  std::string_view context;
  std::vector<HeldDirectory> stack;  // the directories below the root, down to the current one
  int links = 0;
};

}  // namespace

WindowsDrive OpenDriveRoot(const std::wstring& path) {
  WindowsDrive drive;
  if (path.empty()) return drive;
  UniqueHandle root(CreateFileW(path.c_str(), kDirectoryAccess, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  HandleInfo info;
  if (!root.valid() || !InfoOf(root.get(), &info) || !info.IsDirectory()) return drive;
  drive.realRoot = RealPathOf(root.get());
  drive.driveRoot = DrivePathOf(root.get());
  if (drive.realRoot.empty()) return drive;
  drive.root = std::move(root);
  drive.rootId = info.id;
  return drive;
}

Status WalkDrivePath(const WindowsDrive& drive, const shared::KeptAliases& kept,
                     DirectoryCache* cache, const std::vector<std::string>& components,
                     std::string_view context, WalkEnd* end) {
  return Walker(drive, kept, *cache, context).Walk(components, end);
}

bool DosDirectoryOf(const WindowsDrive& drive, std::wstring_view path, shared::KeptAliases* kept,
                    DirectoryCache* cache, std::string* dosDirectory) {
  std::string dos;
  HeldDirectory current{drive.root.get(), drive.rootId};
  for (const std::wstring& windowsName : PathNames(path)) {
    std::string name = DosBytesOf(windowsName);
    std::string dosName = name;
    if (!shared::IsDosName(name) &&
        !shared::KeepAlias(current, name, ShortNamesOf, kept, cache, &dosName)) {
      return false;
    }
    UniqueHandle next;
    HandleInfo info;
    if (OpenRelative(current.handle, windowsName, kDirectoryAccess, kShareAll, Disposition::kOpen,
                     EntryKind::kDirectory, &next) < 0 ||
        !InfoOf(next.get(), &info) || info.IsLink()) {
      return false;
    }
    current = {cache->Hold(info.id, std::move(next)), info.id};
    if (!dos.empty()) dos += '\\';
    dos += dosName;
  }
  *dosDirectory = std::move(dos);
  return true;
}

}  // namespace doorhop::platform::windows
