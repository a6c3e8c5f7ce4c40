// Windows's side of the directory cache (platform/shared/
// directory_cache.h): directories are held by handles, and their names
// are kept in their DOS bytes (platform/windows/host_names.h), with the
// short names the volume gives them.
#ifndef DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_
#define DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_

#include <windows.h>

#include <string>
#include <vector>

#include "platform/shared/directory_cache.h"
#include "platform/shared/dos_alias.h"
#include "platform/windows/nt_files.h"
#include "platform/windows/unique_handle.h"

namespace doorhop::platform::windows {

/// The names of a directory, "." and ".." left out, in their DOS bytes.
struct Listing {
  std::vector<std::string> names;
  /// The short names the volume gives names: each as the alias of its
  /// name, both in their DOS bytes, in the order listed.
  std::vector<shared::DosAlias> shortNames;
  /// The Win32 error when the directory could not be listed (then `names`
  /// is empty), else 0.
  DWORD error = 0;
};

struct WindowsDirectories {
  using OwnedHandle = UniqueHandle;
  using Listing = windows::Listing;
  /// Lists through a handle of its own each time, `again` or not: one
  /// handle lists a directory as it was at its first listing (under
  /// wine), whatever it holds now.
  static Listing List(HANDLE directory, bool again);
};

using DirectoryCache = shared::DirectoryCache<WindowsDirectories>;
using HeldDirectory = DirectoryCache::Held;

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_DIRECTORY_CACHE_H_
