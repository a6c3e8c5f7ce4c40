#include "platform/host/files/directory_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace doorhop::platform::host::files {
namespace {

// The names that `fd` reads from where it stands, "." and ".." left out.
Listing ReadNames(int fd) {
  Listing listing;
  alignas(dirent64) char buffer[8192];
  for (;;) {
    ssize_t length = getdents64(fd, buffer, sizeof buffer);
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

// The names in `directory`. A handle open for reading is read itself; one
// open only as a path, on a directory the program may pass through, is
// read through an opening of its own, which says why when it cannot be.
Listing ListNames(int directory, bool again) {
  if (again) lseek(directory, 0, SEEK_SET);  // fails, harmlessly, on a path only
  Listing listing = ReadNames(directory);
  if (listing.error != EBADF) return listing;
  UniqueFd opened(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return Listing{{}, errno};
  return ReadNames(opened.get());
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
  bool listedBefore = found != listings.end();
  *listedNow = !listedBefore || afresh;
  if (!*listedNow) return found->second;
  // A directory listed before may have been read to its end by this very
  // handle: it is read from its start again.
  Listing& kept = listings[directory.id];
  kept = ListNames(directory.fd, listedBefore);
  return kept;
}

}  // namespace doorhop::platform::host::files
