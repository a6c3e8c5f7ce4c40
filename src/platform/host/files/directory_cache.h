// What the walks of one run learn of the directories of its drives, kept
// for the run: a handle on each directory a walk went into, and the names
// each directory held when it was listed. When a walk takes a kept
// listing afresh is for the walk to say (platform/host/files/drive_walk.h).
#ifndef DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_
#define DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_

#include <map>
#include <string>
#include <vector>

#include "platform/host/files/unique_fd.h"
#include "platform/shared/dos_alias.h"

namespace doorhop::platform::host::files {

/// A directory a walk stands in: a handle on it, and which directory it is.
struct HeldDirectory {
  int fd = -1;
  shared::HostDirectoryId id;
};

/// The names of a directory, "." and ".." left out.
struct Listing {
  std::vector<std::string> names;
  /// The host's error number when the directory could not be listed (then
  /// `names` is empty), else 0.
  int error = 0;
};

class DirectoryCache {
 public:
  /// The handle held on directory `id`, or -1 when there is none. A handle
  /// held keeps its directory from being freed, so no other directory can
  /// take that id for as long as the run goes on.
  int HandleOf(shared::HostDirectoryId id) const;

  /// Holds `fd`, a handle on directory `id`, for the run. Returns the
  /// handle now held on it: `fd`, or the one held before (`fd` is then
  /// closed).
  int Hold(shared::HostDirectoryId id, UniqueFd fd);

  /// The listing of `directory`: the one kept for it, or, when there is
  /// none or `afresh`, one taken now, which is kept in its place.
  /// `*listedNow` says which it is.
  const Listing& ListingOf(const HeldDirectory& directory, bool afresh, bool* listedNow);

 private:
  std::map<shared::HostDirectoryId, UniqueFd> handles;
  std::map<shared::HostDirectoryId, Listing> listings;
};

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_
