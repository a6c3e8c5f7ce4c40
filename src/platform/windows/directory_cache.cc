#include "platform/windows/directory_cache.h"

#include "platform/windows/windows_error.h"

namespace doorhop::platform::windows {

HANDLE DirectoryCache::HandleOf(shared::HostDirectoryId id) const {
  auto found = handles.find(id);
  return found == handles.end() ? nullptr : found->second.get();
}

HANDLE DirectoryCache::Hold(shared::HostDirectoryId id, UniqueHandle handle) {
  // try_emplace leaves `handle` as it is when a handle is held already.
  return handles.try_emplace(id, std::move(handle)).first->second.get();
}

const Listing& DirectoryCache::ListingOf(const HeldDirectory& directory, bool afresh,
                                         bool* listedNow) {
  auto found = listings.find(directory.id);
  *listedNow = afresh || found == listings.end();
  if (!*listedNow) return found->second;
  // Through a handle of its own each time: one handle lists a directory
  // as it was at its first listing (under wine), whatever it holds now.
  Listing& listing = listings[directory.id];
  UniqueHandle lister;
  LONG status = OpenRelative(directory.handle, L"", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                             Disposition::kOpen, EntryKind::kDirectory, &lister);
  listing.names.clear();
  listing.error = status < 0 ? Win32ErrorOf(status) : ListDirectory(lister.get(), &listing.names);
  return listing;
}

}  // namespace doorhop::platform::windows
