#include "platform/host/files/directory_cache.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <string_view>

namespace doorhop::platform::host::files {
namespace {

// The names in `directory`, "." and ".." left out.
Listing ListNames(int directory) {
  Listing listing;
  UniqueFd opened(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) {
    listing.error = errno;
    return listing;
  }
  alignas(dirent64) char buffer[8192];
  for (;;) {
    ssize_t length = getdents64(opened.get(), buffer, sizeof buffer);
    if (length <= 0) {
      if (length < 0) listing = Listing{{}, errno};
      return listing;
    }
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      std::string_view name = entry->d_name;
      if (name != "." && name != "..") listing.names.emplace_back(name);
    }
  }
}

}  // namespace

int DirectoryCache::HandleOf(shared::HostDirectoryId id) const {
  auto found = handles.find(id);
  return found == handles.end() ? -1 : found->second.get();
}

int DirectoryCache::Hold(shared::HostDirectoryId id, UniqueFd fd) {
  // try_emplace leaves `fd` as it is when a handle is held already.
  return handles.try_emplace(id, std::move(fd)).first->second.get();
}

const Listing& DirectoryCache::ListingOf(const HeldDirectory& directory, bool afresh,
                                         bool* listedNow) {
  auto found = listings.find(directory.id);
  *listedNow = found == listings.end() || afresh;
  if (!*listedNow) return found->second;
  Listing& kept = listings[directory.id];
  kept = ListNames(directory.fd);
  return kept;
}

}  // namespace doorhop::platform::host::files
