/*
 * Checks which character set CharacterSetOfLocale chooses for given values of LC_ALL, LC_CTYPE and
 * LANG, with one table of cases. The values are passed as arguments, so the result does not depend
 * on the environment the test runs in. Result and expectation both go through NameOf and are
 * compared as text.
 */
#include "platform/host/terminal/character_set.h"

#include <gtest/gtest.h>

#include <string>

namespace doorhop::platform::host::terminal {
namespace {

// Gives a failed comparison readable text. The part number belongs to the text, so that two parts
// of ISO 8859 differ: part 1 gives "ISO 8859-1", part 15 "ISO 8859-15". For the other kinds
// iso8859Part is left out, so a difference in it would not show.
std::string NameOf(CharacterSet characters) {
  switch (characters.kind) {
    case CharacterSet::Kind::kUtf8:
      return "UTF-8";
    case CharacterSet::Kind::kCp437:
      return "code page 437";
    case CharacterSet::Kind::kAscii:
      return "ASCII";
    case CharacterSet::Kind::kIso8859:
      return "ISO 8859-" + std::to_string(characters.iso8859Part);
  }
  // Reached only when kind holds none of the four enumerators; without it the function could end
  // without returning a value.
  return "?";
}

TEST(CharacterSet, FollowsTheLocaleTheVariablesName) {
  const CharacterSet kUtf8 = CharacterSet::kUtf8;
  const CharacterSet kCp437 = CharacterSet::kCp437;
  const CharacterSet kAscii = CharacterSet::kAscii;
  const CharacterSet kLatin1 = CharacterSet::Iso8859(1);
  struct Case {
    const char* name;
    // The three variables stand in their order of precedence; null is a variable that is not set,
    // "" one that is set but empty.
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
      {"Latin-1", nullptr, nullptr, "en_US.ISO-8859-1", kLatin1},
      {"Latin-1 as glibc lists it", nullptr, nullptr, "de_DE.iso88591", kLatin1},
      {"Latin-1 with an underscore", nullptr, nullptr, "en_US.ISO_8859-1", kLatin1},
      {"a part of two digits, and a modifier", nullptr, nullptr, "fr_FR.ISO8859-15@euro",
       CharacterSet::Iso8859(15)},
      {"the last part", nullptr, nullptr, "ro_RO.ISO-8859-16", CharacterSet::Iso8859(16)},
      {"the part's number alone", nullptr, nullptr, "ru_RU.8859-5", CharacterSet::Iso8859(5)},
      {"the C locale with Latin-1", nullptr, nullptr, "C.ISO-8859-1", kLatin1},
      {"part 12, which was never published", nullptr, nullptr, "xx_XX.ISO-8859-12", kAscii},
      {"part 17, which there is not", nullptr, nullptr, "xx_XX.ISO-8859-17", kAscii},
      {"a part with a leading zero", nullptr, nullptr, "en_US.ISO-8859-01", kAscii},
      {"ISO 8859 without a part", nullptr, nullptr, "en_US.ISO-8859", kAscii},
      {"another character set of one byte", nullptr, nullptr, "ru_RU.KOI8-R", kAscii},
      {"a Windows code page", nullptr, nullptr, "en_US.CP1252", kAscii},
      {"a character set of several bytes", nullptr, nullptr, "ja_JP.eucJP", kAscii},
      {"ASCII by its name", nullptr, nullptr, "C.ANSI_X3.4-1968", kAscii},
      {"a locale without a character set", nullptr, nullptr, "en_US", kAscii},
      {"UTF-8 only as a modifier", nullptr, nullptr, "en_US@UTF-8", kAscii},
      {"a character set that only begins like UTF-8", nullptr, nullptr, "en_US.UTF-88", kAscii},
      {"LC_ALL before LC_CTYPE and LANG", "C", "C.UTF-8", "C.UTF-8", kCp437},
      {"LC_CTYPE before LANG", nullptr, "C.UTF-8", "C", kUtf8},
      {"an empty variable counts as not set", "", "", "C.UTF-8", kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT_EQ lets the remaining rows run after a failure. In the row with "C", "C.UTF-8",
    // "C.UTF-8" the first value wins, so the result is code page 437.
    EXPECT_EQ(NameOf(CharacterSetOfLocale(c.lcAll, c.lcCtype, c.lang)), NameOf(c.expected));
  }
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
