#include "platform/host/terminal/character_set.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace doorhop::platform::host::terminal {
namespace {

// "UTF-8", "utf8", "Utf-8" and the like.
bool IsUtf8(std::string_view name) {
  std::string letters;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return letters == "utf8";
}

}  // namespace

CharacterSet CharacterSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  std::string_view locale;
  for (const char* variable : {lcAll, lcCtype, lang}) {
    if (variable != nullptr && *variable != '\0') {
      locale = variable;
      break;
    }
  }
  std::string_view characters = locale.substr(0, locale.find('@'));
  if (std::size_t dot = characters.find('.'); dot != std::string_view::npos) {
    characters.remove_prefix(dot + 1);
  }
  return IsUtf8(characters) ? CharacterSet::kUtf8 : CharacterSet::kCp437;
}

CharacterSet CharacterSetOfEnvironment() {
  return CharacterSetOfLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                              std::getenv("LANG"));
}

}  // namespace doorhop::platform::host::terminal
