// The Linux host's side of the directory cache (platform/shared/
// directory_cache.h): directories are held by descriptors, and their
// names are host names.
#ifndef DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_
#define DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_

#include <string>
#include <vector>

#include "platform/host/files/unique_fd.h"
#include "platform/shared/directory_cache.h"

namespace doorhop::platform::host::files {

/// The names of a directory, "." and ".." left out.
struct Listing {
  std::vector<std::string> names;
  /// The host's error number when the directory could not be listed (then
  /// `names` is empty), else 0.
  int error = 0;
};

struct HostDirectories {
  using OwnedHandle = UniqueFd;
  using Listing = files::Listing;
  /// A descriptor open for reading is read itself, from its start when
  /// `again`; one open only as a path, on a directory the program may pass
  /// through, is read through an opening of its own, which says why when
  /// it cannot be.
  static Listing List(int fd, bool again);
};

using DirectoryCache = shared::DirectoryCache<HostDirectories>;
using HeldDirectory = DirectoryCache::Held;

}  // namespace doorhop::platform::host::files

#endif  // DOORHOP_PLATFORM_HOST_FILES_DIRECTORY_CACHE_H_
