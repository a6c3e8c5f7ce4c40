// What the walks of one run learn of the directories of its drives, kept
// for the run: a handle on each directory a walk went into, and the names
// each directory held when it was listed. When a walk takes a kept listing
// afresh is for the walk to say (each host's drive_walk.h); how a
// directory is listed is for the host to say.
#ifndef DOORHOP_PLATFORM_SHARED_DIRECTORY_CACHE_H_
#define DOORHOP_PLATFORM_SHARED_DIRECTORY_CACHE_H_

#include <map>
#include <utility>

#include "platform/shared/dos_alias.h"

namespace doorhop::platform::shared {

/// `Host` says what a directory handle and a listing are on one host:
///  - `Host::OwnedHandle`, a handle that closes itself: `get()` gives the
///    handle, and one made empty holds none;
///  - `Host::Listing`, the names of a directory, or why it could not be
///    listed;
///  - `static Host::Listing Host::List(handle, bool again)`, the listing of
///    the directory `handle` is on, `again` when this cache has listed
///    that directory before.
template <typename Host>
class DirectoryCache {
 public:
  using OwnedHandle = typename Host::OwnedHandle;
  using Handle = decltype(std::declval<const OwnedHandle&>().get());
  using Listing = typename Host::Listing;

  /// A directory a walk stands in: a handle on it, and which directory it
  /// is.
  struct Held {
    Handle handle = OwnedHandle().get();
    HostDirectoryId id;
  };

  /// The handle held on directory `id`, or none (that of an empty
  /// `OwnedHandle`). A handle held keeps its directory in being, so no
  /// other directory can take that id for as long as the run goes on.
  Handle HandleOf(HostDirectoryId id) const {
    auto found = handles.find(id);
    return found == handles.end() ? OwnedHandle().get() : found->second.get();
  }

  /// Holds `handle`, on directory `id`, for the run. Returns the handle now
  /// held on it: `handle`, or the one held before (`handle` is then closed).
  Handle Hold(HostDirectoryId id, OwnedHandle handle) {
    // try_emplace leaves `handle` as it is when a handle is held already.
    return handles.try_emplace(id, std::move(handle)).first->second.get();
  }

  /// The listing of `directory`: the one kept for it, or, when there is
  /// none or `afresh`, one taken now, which is kept in its place.
  /// `*listedNow` says which it is.
  const Listing& ListingOf(const Held& directory, bool afresh, bool* listedNow) {
    auto found = listings.find(directory.id);
    bool listedBefore = found != listings.end();
    *listedNow = !listedBefore || afresh;
    if (!*listedNow) return found->second;
    Listing& kept = listings[directory.id];
    kept = Host::List(directory.handle, listedBefore);
    return kept;
  }

 private:
  std::map<HostDirectoryId, OwnedHandle> handles;
  std::map<HostDirectoryId, Listing> listings;
};

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_DIRECTORY_CACHE_H_
