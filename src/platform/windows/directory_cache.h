// What the walks of one run learn of the directories of its drives, kept
// for the run: a handle on each directory a walk went into, and the names
// each directory held when it was listed, as on the Linux host
// (platform/host/files/directory_cache.h). When a walk takes a kept
// listing afresh is for the walk to say (platform/windows/drive_walk.h).
#ifndef DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_
#define DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_

#include <windows.h>

#include <map>
#include <vector>

#include "platform/shared/dos_alias.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/unique_handle.h"

namespace doorhop::platform::windows {

/// A directory a walk stands in: a handle on it, and which directory it is.
struct HeldDirectory {
  HANDLE handle = nullptr;
  shared::HostDirectoryId id;
};

struct Listing {
  std::vector<ListedName> names;
  /// The Win32 error when the directory could not be listed (then `names`
  /// is empty), else 0.
  DWORD error = 0;
};

class DirectoryCache {
 public:
  /// The handle held on directory `id`, or null when there is none. A
  /// handle held keeps its directory in being, so no other directory can
  /// take that id for as long as the run goes on.
  HANDLE HandleOf(shared::HostDirectoryId id) const;

  /// Holds `handle`, on directory `id`, for the run. Returns the handle now
  /// held on it: `handle`, or the one held before (`handle` is then closed).
  HANDLE Hold(shared::HostDirectoryId id, UniqueHandle handle);

  /// The listing of `directory`: the one kept for it, or, when there is
  /// none or `afresh`, one taken now, which is kept in its place.
  /// `*listedNow` says which it is.
  const Listing& ListingOf(const HeldDirectory& directory, bool afresh, bool* listedNow);

 private:
  std::map<shared::HostDirectoryId, UniqueHandle> handles;
  std::map<shared::HostDirectoryId, Listing> listings;
};

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_
