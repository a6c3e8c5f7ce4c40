#include "platform/shared/dos_alias.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "platform/shared/dos_path.h"

namespace doorhop::platform::shared {
namespace {

constexpr unsigned kLastNumber = 9999999;  // "~9999999" fills all eight bytes

// `part` as an alias may hold it: dots and blanks dropped, the bytes no
// DOS name may hold and the backslash as "_", a to z upper-cased.
std::string DosSafe(std::string_view part) {
  std::string safe;
  for (char c : part) {
    if (c == '.' || c == ' ') continue;
    bool forbidden = IsForbiddenInName(static_cast<unsigned char>(c)) || IsDosSeparator(c);
    safe.push_back(forbidden ? '_' : UpperDosChar(c));
  }
  return safe;
}

// What an alias is made of: the name's first bytes and its last extension.
struct AliasParts {
  std::string stem;       // up to six bytes
  std::string extension;  // up to three bytes, or none

  explicit AliasParts(std::string_view name) {
    std::size_t lead = name.find_first_not_of('.');
    std::string_view body = lead == std::string_view::npos ? std::string_view() : name.substr(lead);
    std::size_t dot = body.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < body.size()) {
      extension = DosSafe(body.substr(dot + 1)).substr(0, 3);
      body = body.substr(0, dot);
    }
    stem = DosSafe(body).substr(0, 6);
  }

  std::string WithNumber(unsigned number) const {
    std::string tail = "~" + std::to_string(number);
    std::string alias = stem.substr(0, std::min<std::size_t>(stem.size(), 8 - tail.size())) + tail;
    if (!extension.empty()) alias += "." + extension;
    return alias;
  }

  auto operator<=>(const AliasParts&) const = default;
};

const DosAlias* KeptFor(const std::vector<DosAlias>& kept, const std::string& hostName) {
  for (const DosAlias& alias : kept) {
    if (alias.hostName == hostName) return &alias;
  }
  return nullptr;
}

}  // namespace

std::vector<DosAlias> AliasesOf(std::vector<std::string> names, const std::vector<DosAlias>& kept) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // Every name of the directory and every kept alias, as DOS compares them.
  std::set<std::string> taken;
  for (const std::string& name : names) taken.insert(UpperDosName(name));
  for (const DosAlias& alias : kept) taken.insert(UpperDosName(alias.dosName));
  // Names with the same parts try the same aliases in turn: the next one
  // tries on from where the one before stopped.
  std::map<AliasParts, unsigned> nextNumber;

  std::vector<DosAlias> aliases;
  for (const std::string& name : names) {
    if (IsDosName(name)) continue;
    if (const DosAlias* keptAlias = KeptFor(kept, name)) {
      aliases.push_back(*keptAlias);
      continue;
    }
    AliasParts parts(name);
    unsigned& number = nextNumber.try_emplace(parts, 1).first->second;
    for (; number <= kLastNumber; ++number) {
      std::string alias = parts.WithNumber(number);
      if (taken.insert(alias).second) {
        aliases.push_back({name, std::move(alias)});
        ++number;
        break;
      }
    }
  }
  return aliases;
}

}  // namespace doorhop::platform::shared
