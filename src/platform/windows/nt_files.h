// The file calls of the Windows services that Win32 offers only by whole
// paths, or not at all: opening one name relative to a directory handle,
// never through a link; what a handle is and where it really lies; the
// names of a directory with the volume's short names; a link's target.
#ifndef DOORHOP_PLATFORM_WINDOWS_NT_FILES_H_
#define DOORHOP_PLATFORM_WINDOWS_NT_FILES_H_

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/dos_alias.h"
#include "platform/windows/unique_handle.h"

namespace doorhop::platform::windows {

/// What a handle on a directory that is walked and listed may do.
inline constexpr ACCESS_MASK kDirectoryAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
/// What a handle that only looks at an entry may do: it takes part in no
/// sharing, so it neither waits for nor holds up anyone's opening.
inline constexpr ACCESS_MASK kLookAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
inline constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// NtCreateFile's dispositions that the services use.
enum class Disposition : ULONG { kOpen = 1, kCreate = 2 };  // FILE_OPEN, FILE_CREATE
/// What the opened entry must be.
enum class EntryKind : ULONG {
  kAny = 0,
  kDirectory = 0x1,     // FILE_DIRECTORY_FILE
  kNotDirectory = 0x40  // FILE_NON_DIRECTORY_FILE
};

/// Opens `name`, one name with no separator, in the directory that
/// `directory` is a handle on, for synchronous reads and writes; an empty
/// `name` opens the directory itself once more. A reparse point (a
/// symbolic link, a junction) is opened itself, never followed (wine
/// follows a Linux link all the same). Returns the NTSTATUS; `*opened` is
/// set only on success.
LONG OpenRelative(HANDLE directory, std::wstring_view name, ACCESS_MASK access, ULONG share,
                  Disposition disposition, EntryKind kind, UniqueHandle* opened);

/// What a handle is on.
struct HandleInfo {
  DWORD attributes = 0;
  DWORD reparseTag = 0;  // set when attributes hold FILE_ATTRIBUTE_REPARSE_POINT
  shared::HostDirectoryId id;
  DWORD links = 0;  // the number of names of the file
  bool IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  /// A reparse point that names another entry: a symbolic link, a
  /// junction, a volume's mount point. Other reparse points (a
  /// deduplicated or cloud file) are the entries themselves.
  bool IsLink() const;
};
/// False when Windows cannot tell.
bool InfoOf(HANDLE handle, HandleInfo* info);

/// Where the entry of `handle` really lies, every link on the way
/// resolved, as the object manager names it: "\Device\HarddiskVolume1\bbs"
/// (with no separator at the end, the root of a volume too). "" when
/// Windows cannot tell. (wine tells where it lay when it was opened.)
std::wstring RealPathOf(HANDLE handle);
/// The same with the volume's drive letter or share, as links write their
/// targets: "C:\bbs", "UNC\server\share\bbs".
std::wstring DrivePathOf(HANDLE handle);

/// True when `path` is `root` or lies below it, in paths of one form
/// above, compared exactly: a volume that tells names apart by case (wine's
/// on Linux) has "BBS" and "bbs" side by side.
bool IsWithin(std::wstring_view path, std::wstring_view root);
/// The rest of `path` after `root` when `path` is `root` or lies below it,
/// compared as Windows compares names: without regard to case. Then the
/// rest is empty, or starts with "\" unless `root` ends in one. None for
/// an empty `root`.
std::optional<std::wstring_view> RestWithinIgnoringCase(std::wstring_view path,
                                                        std::wstring_view root);

/// A name in a directory, and the short name the volume gives it (empty
/// where it gives none).
struct ListedName {
  std::wstring name;
  std::wstring shortName;
};
/// The names of the directory `directory` ("." and ".." left out), from
/// the first. Returns 0, or the Win32 error when it cannot be listed.
DWORD ListDirectory(HANDLE directory, std::vector<ListedName>* names);

/// What a link names.
struct LinkTarget {
  /// Relative to the directory the link is in; else absolute, in the form
  /// of DrivePathOf ("C:\bbs\wwiv", "Volume{...}\").
  bool relative = false;
  std::wstring path;
};
/// Reads the target of the link that `link` is a handle on (opened
/// itself). False when it is no link Windows can read.
bool ReadLinkTarget(HANDLE link, LinkTarget* target);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_NT_FILES_H_
