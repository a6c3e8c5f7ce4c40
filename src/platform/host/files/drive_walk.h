// Finds the host file that a DOS path names inside a drive, step by step
// from the drive's root directory, so that nothing outside the drive can be
// reached, not even while another program renames or swaps directories and
// links during the walk: every step is taken relative to a directory handle
// already held, no step lets the host follow a link by itself, and a link
// is read and then followed only when what it names lies inside the drive.
#ifndef DOORHOP_PLATFORM_HOST_FILES_DRIVE_WALK_H_
#define DOORHOP_PLATFORM_HOST_FILES_DRIVE_WALK_H_

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/files/directory_cache.h"
#include "platform/host/files/unique_fd.h"
#include "platform/shared/dos_alias.h"
#include "platform/status.h"

namespace doorhop::platform::host::files {

/// A drive on the host: a handle on its root directory, held for the run
/// (none when the directory is missing), and which directory that is.
struct HostDrive {
  UniqueFd root;
  shared::HostDirectoryId rootId;
  /// The path the root was opened by, "x/.." pairs taken out.
  std::string way;
  /// The root's real path, once RealRootOf has learnt it.
  mutable std::optional<std::string> realRoot;
};

/// The real path (no links in it) of the drive's root directory, learnt
/// on the first call; "" when it cannot be told. REQUIRES: `drive.root`
/// valid.
const std::string& RealRootOf(const HostDrive& drive);

/// Opens the directory that a drive is mapped onto, `configured` (relative
/// to the working directory unless absolute; "x/.." pairs are taken out as
/// written). The way there is the sysop's own and is followed as the host
/// follows it, links and all, until it enters the root of one of the other
/// drives, `others`: from there on it is walked as a path inside that
/// drive, so that nobody who can write inside that drive can swing this one
/// out of it. No root handle when the directory is missing (or has been
/// removed) or cannot be reached so. The handles of that walk are held in
/// `cache`.
HostDrive OpenDriveRoot(const std::string& configured, const std::vector<const HostDrive*>& others,
                        DirectoryCache* cache);

/// Where a walk ended: the directory the last component lies in, and the
/// host name of the entry there.
struct WalkEnd {
  /// A handle on that directory, held for the run by the drive or by the
  /// cache of the walk: the caller does not close it.
  int directory = -1;
  /// The entry's host name in `directory`; "." when the path named a
  /// directory by a link that leads to it; the DOS name as written when
  /// nothing matched it.
  std::string name;
  bool exists = false;
  struct stat info {};  // of the entry, when it exists: never a link
};

/// Walks `components`, DOS names from the drive's root, to their host
/// entry. A DOS name finds the host name that matches it apart from the
/// case of a to z, else the host name whose alias it is: an alias that
/// `kept` holds for that directory, else one that the directory's names
/// give (platform/shared/dos_alias.h). It never finds a host name that it
/// matches only after the 8.3 rules would shape that name. When it finds
/// more than one entry (host names that differ only in case, or a host name
/// and a kept alias), or a kept alias whose host name is gone, it is
/// kAccessDenied. The components of a link's target are host names,
/// matched exactly. A link is followed when what it names lies inside the
/// drive, at most 40 links in one walk. A directory on the way that is
/// missing (or is no directory) is kPathNotFound; a link out of the drive,
/// or one that leads nowhere, is kAccessDenied. REQUIRES: `components` not
/// empty; `drive.root` valid.
///
/// What the walk learns is kept in `cache` for the walks after it. A
/// directory is listed once for the run: a DOS name goes on finding the
/// host name it found while an entry of that name is there. Only when the
/// kept listing gives the name no entry that is there, or more than one,
/// is the directory listed afresh and the name matched again; so a name
/// added during the run is found, while a look-alike added beside a name
/// found before goes unseen, and the run keeps to the entry it found first.
/// Each entry is looked at afresh on every walk, and a directory is
/// entered by the handle the cache holds on it only when the look finds
/// that very directory there.
Status WalkDrivePath(const HostDrive& drive, const shared::KeptAliases& kept, DirectoryCache* cache,
                     const std::vector<std::string>& components, std::string_view context,
                     WalkEnd* end);

/// The DOS form of the directory `hostPath` of the drive (host names from
/// its root, "/" between them), as Dos::CurrentDirectory gives it: "" for
/// the root, else the DOS names of its components with backslashes between
/// them. A host name that is a DOS name (platform/shared/dos_path.h, IsDosName)
/// stands as it is; any other stands as its alias in the directory it lies
/// in, which is added to `kept` for that directory so that it keeps naming
/// it. False when a directory on the way cannot be opened or listed, is a
/// link, or gets no alias. The handles and listings are kept in `cache`.
bool DosDirectoryOf(const HostDrive& drive, std::string_view hostPath, shared::KeptAliases* kept,
                    DirectoryCache* cache, std::string* dosDirectory);

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_DRIVE_WALK_H_
