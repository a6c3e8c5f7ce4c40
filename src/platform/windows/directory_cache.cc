#include "platform/windows/directory_cache.h"

#include "platform/windows/windows_error.h"

namespace doorhop::platform::windows {

Listing WindowsDirectories::List(HANDLE directory, bool /*again*/) {
  UniqueHandle lister;
  LONG status = OpenRelative(directory, L"", FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                             Disposition::kOpen, EntryKind::kDirectory, &lister);
  Listing listing;
  listing.error = status < 0 ? Win32ErrorOf(status) : ListDirectory(lister.get(), &listing.names);
  return listing;
}

}  // namespace doorhop::platform::windows
