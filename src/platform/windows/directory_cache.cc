/*
 * Lists a directory through a fresh handle and converts what it finds to DOS bytes.
 */
#include "platform/windows/directory_cache.h"

#include "platform/windows/host_names.h"
#include "platform/windows/windows_error.h"

namespace doorhop::platform::windows {

Listing WindowsDirectories::List(HANDLE directory, bool /*again*/) {
  UniqueHandle lister;
  // The empty name reopens `directory` itself, here with the right to list it.
  LONG status = OpenRelative(directory, L"", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                             Disposition::kOpen, EntryKind::kDirectory, &lister);
  Listing listing;
  std::vector<ListedName> listed;
  listing.error = status < 0 ? Win32ErrorOf(status) : ListDirectory(lister.get(), &listed);
  for (const ListedName& entry : listed) {
    // Must come before the short name is added, which takes its long name from names.back().
    listing.names.push_back(DosBytesOf(entry.name));
    if (!entry.shortName.empty()) {
      listing.shortNames.push_back({listing.names.back(), DosBytesOf(entry.shortName)});
    }
  }
  return listing;
}

}  // namespace doorhop::platform::windows
