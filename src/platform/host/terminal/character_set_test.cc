#include "platform/host/terminal/character_set.h"

#include <gtest/gtest.h>

namespace doorhop::platform::host::terminal {
namespace {

TEST(CharacterSet, FollowsTheLocaleTheVariablesName) {
  constexpr CharacterSet kUtf8 = CharacterSet::kUtf8;
  constexpr CharacterSet kCp437 = CharacterSet::kCp437;
  struct Case {
    const char* name;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    CharacterSet expected;
  } cases[] = {
      {"no locale at all: the C locale", nullptr, nullptr, nullptr, kCp437},
      {"the C locale", nullptr, nullptr, "C", kCp437},
      {"POSIX", nullptr, nullptr, "POSIX", kCp437},
      {"C.UTF-8", nullptr, nullptr, "C.UTF-8", kUtf8},
      {"utf8 in small letters", nullptr, nullptr, "en_US.utf8", kUtf8},
      {"a modifier after the character set", nullptr, nullptr, "de_DE.UTF-8@euro", kUtf8},
      {"only a character set, as macOS sets LC_CTYPE", nullptr, "UTF-8", nullptr, kUtf8},
      {"Latin-1", nullptr, nullptr, "en_US.ISO-8859-1", kCp437},
      {"a locale without a character set", nullptr, nullptr, "en_US", kCp437},
      {"UTF-8 only as a modifier", nullptr, nullptr, "en_US@UTF-8", kCp437},
      {"a character set that only begins like UTF-8", nullptr, nullptr, "en_US.UTF-88", kCp437},
      {"LC_ALL before LC_CTYPE and LANG", "C", "C.UTF-8", "C.UTF-8", kCp437},
      {"LC_CTYPE before LANG", nullptr, "C.UTF-8", "C", kUtf8},
      {"an empty variable counts as not set", "", "", "C.UTF-8", kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterSetOfLocale(c.lcAll, c.lcCtype, c.lang), c.expected);
  }
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
