// What a DOS name finds in a listed directory of the host: the name that
// matches it apart from the case of a to z, else the name whose alias it
// is. The hosts list their directories, and give their names in the bytes
// DOS names are made of, each its own way (each host's drive_walk.h); the
// aliases a host gives names of its own accord are its own too.
#ifndef DOORHOP_PLATFORM_SHARED_DOS_NAME_LOOKUP_H_
#define DOORHOP_PLATFORM_SHARED_DOS_NAME_LOOKUP_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/directory_cache.h"
#include "platform/shared/dos_alias.h"
#include "platform/shared/dos_path.h"
#include "platform/status.h"

namespace doorhop::platform::shared {

/// The aliases `kept` holds for the directory `id`.
inline std::vector<DosAlias> KeptIn(HostDirectoryId id, const KeptAliases& kept) {
  auto found = kept.find(id);
  return found == kept.end() ? std::vector<DosAlias>() : found->second;
}

/// The aliases of a directory's `names`: those of `keptHere` first, then
/// `hostAliases`, those the host gives names itself (a Windows volume's
/// short names), then those of AliasesOf for the rest, none of which meets
/// another.
inline std::vector<DosAlias> AliasesIn(const std::vector<std::string>& names,
                                       const std::vector<DosAlias>& hostAliases,
                                       const std::vector<DosAlias>& keptHere) {
  std::vector<DosAlias> given = keptHere;
  given.insert(given.end(), hostAliases.begin(), hostAliases.end());
  return AliasesOf(names, given);
}

/// The name among `names`, a directory's, that `dosName` finds, into
/// `*found`, which is left as it is when it finds none. `keptHere` are the
/// aliases kept for that directory, `hostAliases` as for AliasesIn. It
/// finds nothing by the 8.3 rules alone. When it finds more than one (names
/// that differ only in case, or a name and a kept alias), or a kept alias
/// whose name is gone, none is taken, and it is kAccessDenied in `context`:
/// whoever may add an entry beside another's could otherwise put a
/// look-alike there that wins over it. The refusal's detail calls the
/// names `noun` ("name", "host name").
inline Status FindDosName(const std::vector<std::string>& names,
                          const std::vector<DosAlias>& hostAliases,
                          const std::vector<DosAlias>& keptHere, const std::string& dosName,
                          std::string_view noun, std::string_view context, std::string* found) {
  auto refused = [&](std::string_view before, std::string_view after) {
    std::string detail(before);
    detail.append(noun).append(after);
    return Status::Refused(Refusal::kAccessDenied, context, detail);
  };
  std::vector<std::string> matches;
  for (const std::string& name : names) {
    if (SameDosName(name, dosName)) matches.push_back(name);
  }
  if (matches.size() > 1) return refused("", "s that differ only in case");
  for (const DosAlias& alias : keptHere) {
    if (!SameDosName(alias.dosName, dosName)) continue;
    if (!matches.empty()) return refused("a ", " alike a kept alias");
    if (std::find(names.begin(), names.end(), alias.hostName) == names.end()) {
      return refused("the ", " of a kept alias is gone");
    }
    matches.push_back(alias.hostName);
  }
  // Every alias holds a "~": a name without one is none.
  if (matches.empty() && dosName.find('~') != std::string::npos) {
    for (const DosAlias& alias : AliasesIn(names, hostAliases, keptHere)) {
      if (SameDosName(alias.dosName, dosName)) matches.push_back(alias.hostName);
    }
  }
  if (!matches.empty()) *found = matches.front();
  return Status::Ok();
}

/// The alias of `name` in `directory`, which `kept` then keeps for the
/// run; false when the directory cannot be listed or gives it none. A kept
/// listing that does not hold the name is taken afresh. The listing's
/// `names` are the directory's; `hostAliasesOf(listing)` gives the aliases
/// the host gives them itself (AliasesIn).
template <typename Host, typename HostAliasesOf>
bool KeepAlias(const typename DirectoryCache<Host>::Held& directory, const std::string& name,
               HostAliasesOf hostAliasesOf, KeptAliases* kept, DirectoryCache<Host>* cache,
               std::string* dosName) {
  std::vector<DosAlias> keptHere = KeptIn(directory.id, *kept);
  for (bool afresh = false;; afresh = true) {
    bool listedNow = false;
    const auto& listing = cache->ListingOf(directory, afresh, &listedNow);
    for (const DosAlias& alias : AliasesIn(listing.names, hostAliasesOf(listing), keptHere)) {
      if (alias.hostName != name) continue;
      if (std::find(keptHere.begin(), keptHere.end(), alias) == keptHere.end()) {
        (*kept)[directory.id].push_back(alias);
      }
      *dosName = alias.dosName;
      return true;
    }
    if (listedNow) return false;
  }
}

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_DOS_NAME_LOOKUP_H_
