/*
 * Chooses the terminal's character set from the locale variables. The first one that is set gives
 * the locale name, whose character set part is reduced to small letters and digits and then
 * matched against UTF-8 and the parts of ISO 8859. A name that matches neither gives ASCII.
 */
#include "platform/host/terminal/character_set.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/terminal/iso8859.h"

namespace doorhop::platform::host::terminal {
namespace {

// A character set's name by its letters, in small letters, and digits
// alone; a name of digits only ("8859-1") gets "iso" in front.
std::string NormalName(std::string_view name) {
  std::string normal;
  bool digitsOnly = true;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      normal += static_cast<char>(c - 'A' + 'a');
      digitsOnly = false;
    } else if (c >= 'a' && c <= 'z') {
      normal += c;
      digitsOnly = false;
    } else if (c >= '0' && c <= '9') {
      normal += c;
    }
  }
  // "8859-1" has become "88591" and now becomes "iso88591"; a name that left nothing stays empty.
  if (digitsOnly && !normal.empty()) normal.insert(0, "iso");
  return normal;
}

// The part of ISO 8859 that the normal name names, or 0.
int Iso8859PartOf(std::string_view normal) {
  constexpr std::string_view kPrefix = "iso8859";
  if (!normal.starts_with(kPrefix)) return 0;
  std::string_view number = normal.substr(kPrefix.size());
  // At most two digits and no leading zero: "iso885915" is part 15, "iso885901" is none.
  if (number.empty() || number.size() > 2 || number[0] == '0') return 0;
  int part = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return 0;
    part = part * 10 + (c - '0');
  }
  return IsIso8859Part(part) ? part : 0;
}

}  // namespace

CharacterSet CharacterSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  std::string_view locale;
  for (const char* variable : {lcAll, lcCtype, lang}) {
    // An empty variable counts as unset. The first other one decides alone: LC_ALL=C gives code
    // page 437 even when LANG names UTF-8.
    if (variable != nullptr && *variable != '\0') {
      locale = variable;
      break;
    }
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return CharacterSet::kCp437;
  // The modifier goes first: "de_DE.ISO-8859-15@euro" leaves "ISO-8859-15" once the dot is passed.
  std::string_view characters = locale.substr(0, locale.find('@'));
  // Without a dot the whole name is tried, so a bare "UTF-8" works, while "en_US" ends as ASCII.
  if (std::size_t dot = characters.find('.'); dot != std::string_view::npos) {
    characters.remove_prefix(dot + 1);
  }
  std::string normal = NormalName(characters);
  if (normal == "utf8") return CharacterSet::kUtf8;
  if (int part = Iso8859PartOf(normal)) return CharacterSet::Iso8859(part);
  return CharacterSet::kAscii;
}

CharacterSet CharacterSetOfEnvironment() {
  return CharacterSetOfLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace doorhop::platform::host::terminal
