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

}  // namespace

Listing HostDirectories::List(int fd, bool again) {
  // A directory listed before may have been read to its end by this very
  // descriptor.
  if (again) lseek(fd, 0, SEEK_SET);  // fails, harmlessly, on a path only
  Listing listing = ReadNames(fd);
  if (listing.error != EBADF) return listing;
  UniqueFd opened(openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return Listing{{}, errno};
  return ReadNames(opened.get());
}

}  // namespace doorhop::platform::host::files
