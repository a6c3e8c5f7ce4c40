// The short DOS names that host names without one go by. A host directory
// may hold names that no DOS path can write: longer than 8.3, with a
// second dot, a plus sign or a backslash in them. Each such name gets an
// alias in the form DOS emulators give, such as DOORHO~1 for doorhopper,
// so that a DOS path can still name it. The aliases of a directory follow
// from its names alone, and stay the same while its names do.
#ifndef DOORHOP_PLATFORM_SHARED_DOS_ALIAS_H_
#define DOORHOP_PLATFORM_SHARED_DOS_ALIAS_H_

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace doorhop::platform::shared {

/// A host name and the DOS name it goes by.
struct DosAlias {
  std::string hostName;
  std::string dosName;
  friend bool operator==(const DosAlias&, const DosAlias&) = default;
};

/// The aliases of the names of one host directory, `names` ("." and ".."
/// left out). Every name that is no DOS name (platform/shared/dos_path.h,
/// IsDosName) gets one, all other names none. An alias is
///   - up to six bytes of the name without its last extension, with dots
///     and blanks dropped, the bytes no DOS name may hold and the
///     backslash written as "_", and a to z upper-cased;
///   - "~" and a number, the lowest from 1 that gives an alias that is no
///     other name or alias of the directory, apart from the case of a to
///     z (from ~10 on, the part before it is cut to keep the whole within
///     eight bytes);
///   - a dot and up to three bytes of the last extension, made DOS-safe
///     the same way, when it has any. The last extension is what follows
///     the last dot that has something other than dots before it and
///     something after it.
/// The names are numbered in the byte order of the host names, so the
/// aliases do not depend on the order of `names`.
///
/// `kept`: aliases given in this directory earlier that keep their meaning
/// whatever the directory holds now: their DOS names are taken, and a name
/// in `names` that has one keeps it.
///
/// Returns the aliases in the byte order of their host names. A name that
/// no number up to 9999999 gives an alias to gets none.
std::vector<DosAlias> AliasesOf(std::vector<std::string> names,
                                const std::vector<DosAlias>& kept = {});

/// A host directory, by its device and inode numbers (on Windows: the
/// volume's serial number and the file's index on it).
struct HostDirectoryId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend auto operator<=>(const HostDirectoryId&, const HostDirectoryId&) = default;
};

/// Aliases that keep their meaning for a run, by the directory they are in.
using KeptAliases = std::map<HostDirectoryId, std::vector<DosAlias>>;

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_DOS_ALIAS_H_
