// Finds the Windows entry that a DOS path names inside a drive, step by
// step from the drive's root directory, so that nothing outside the drive
// can be reached, not even while another program renames or swaps
// directories and links during the walk: every step opens one name
// relative to a directory handle already held, no step lets Windows follow
// a link by itself, a link is read and then followed only when what it
// names lies inside the drive, and every entry reached is checked to lie
// there by where Windows says it really is (which also stops the links
// that wine follows without saying so, Linux's, as long as nobody swaps
// them in meanwhile: doc/windows.md). The rules are the Linux host's
// (platform/host/files/drive_walk.h).
#ifndef DOORHOP_PLATFORM_WINDOWS_DRIVE_WALK_H_
#define DOORHOP_PLATFORM_WINDOWS_DRIVE_WALK_H_

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/dos_alias.h"
#include "platform/status.h"
#include "platform/windows/directory_cache.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/unique_handle.h"

namespace doorhop::platform::windows {

/// A drive on Windows: a handle on its root directory, held for the run
/// (none when the directory is missing), and where that directory lies.
struct WindowsDrive {
  UniqueHandle root;
  shared::HostDirectoryId rootId;
  /// RealPathOf the root: every entry a walk reaches lies within it.
  std::wstring realRoot;
  /// DrivePathOf the root: where an absolute link's target must lie.
  std::wstring driveRoot;
};

/// Opens the directory `path` (a Windows path, relative to the working
/// directory unless absolute) as a drive's root. The way there is the
/// sysop's own and is followed as Windows follows it. No root handle when
/// the directory is missing, or when Windows cannot say where it lies.
WindowsDrive OpenDriveRoot(const std::wstring& path);

/// Where a walk ended: the directory the last component lies in, and the
/// entry there.
struct WalkEnd {
  /// A handle on that directory, held for the run by the drive or by the
  /// walk's cache: the caller does not close it.
  HANDLE directory = nullptr;
  /// The entry's name in `directory`, in its DOS bytes
  /// (platform/windows/host_names.h); the DOS name as written when nothing
  /// matched it; "." when the walk ended at a directory reached by a link.
  std::string name;
  /// A handle that looks at the entry, when it exists (kLookAccess): never
  /// on a link, and on an entry within the drive. An opening of the entry
  /// for reading or writing, by its name in `directory`, must find this
  /// very file (HandleInfo::id), so that what was checked is what is
  /// opened.
  UniqueHandle entry;
  HandleInfo info;  // of the entry, when it exists
  bool exists() const { return entry.valid(); }
};

/// Walks `components`, DOS names from the drive's root, to their entry. A
/// DOS name finds the Windows name that matches it apart from the case of
/// a to z; else the name whose alias it is: an alias that `kept` holds for
/// that directory, else the short name the volume gives a name, else for a
/// name without one the alias of platform/shared/dos_alias.h. It finds
/// nothing by the 8.3 rules alone. When it finds more than one entry (names
/// that differ only in case, or a name and a kept alias), or a kept alias
/// whose name is gone, it is kAccessDenied. The names of a link's target
/// are Windows names, found as Windows finds them. A link is followed when
/// what it names lies inside the drive, at most 40 links in one walk. A
/// directory on the way that is missing (or is no directory) is
/// kPathNotFound; a link out of the drive, one that leads nowhere, one
/// Windows cannot read, or an entry that Windows says lies outside the
/// drive, is kAccessDenied. REQUIRES: `components` not empty; `drive.root`
/// valid.
///
/// A directory is listed once for the run and its listing kept in
/// `cache`, as on the Linux host: only when the kept listing gives the name
/// no entry that is there, or more than one, is it listed afresh.
Status WalkDrivePath(const WindowsDrive& drive, const shared::KeptAliases& kept,
                     DirectoryCache* cache, const std::vector<std::string>& components,
                     std::string_view context, WalkEnd* end);

/// The DOS form of the drive's directory `path` (Windows names from its
/// root, "\" between them), as Dos::CurrentDirectory gives it: "" for the
/// root, else the DOS names of its components with backslashes between
/// them. A name that is a DOS name stands as it is; any other stands as
/// its alias in the directory it lies in, which is added to `kept` for
/// that directory so that it keeps naming it. False when a directory on
/// the way cannot be opened or listed, is a link, or gets no alias.
bool DosDirectoryOf(const WindowsDrive& drive, std::wstring_view path, shared::KeptAliases* kept,
                    DirectoryCache* cache, std::string* dosDirectory);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_DRIVE_WALK_H_
