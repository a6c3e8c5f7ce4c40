/*
 * Checks both directions of the glyph mapping, by chosen examples and by sweeps over byte values.
 * The examples pin exact bytes for each kind of character set. One sweep sends all 256 bytes to
 * ASCII and to the ISO 8859 parts and looks for controls and wrong glyphs; another sends the upper
 * half to Latin-1 and types the result back.
 */
#include "platform/host/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "platform/host/terminal/iso8859.h"
#include "platform/shared/cp437.h"

namespace doorhop::platform::host::terminal {
namespace {

std::string Shown(std::uint8_t byte, CharacterSet characters) {
  std::string out;
  AppendTerminalGlyph(out, byte, characters);
  return out;
}

TEST(TerminalGlyphs, ShowsEachGlyphByItsEqualOrAsAQuestionMark) {
  constexpr CharacterSet kLatin1 = CharacterSet::Iso8859(1);
  struct Case {
    const char* name;
    std::uint8_t byte;
    CharacterSet characters;
    std::string shown;
  } cases[] = {
      {"a letter", 'A', kLatin1, "A"},
      {"u umlaut", 0x81, kLatin1, "\xfc"},
      {"the cent sign, which is CSI in ISO 8859", 0x9B, kLatin1, "\xa2"},
      {"sharp s", 0xE1, kLatin1, "\xdf"},
      {"the no-break space", 0xFF, kLatin1, "\xa0"},
      {"the pilcrow, a control byte's glyph", 0x14, kLatin1, "\xb6"},
      {"00h, whose glyph is a blank", 0x00, kLatin1, " "},
      {"ESC's arrow, which Latin-1 lacks", 0x1B, kLatin1, "?"},
      {"a shade, which Latin-1 lacks", 0xB0, kLatin1, "?"},
      {"the house of 7Fh", 0x7F, kLatin1, "?"},
      {"the franc sign: 9Eh, which no part of ISO 8859 has", 0x9E, kLatin1, "?"},
      {"alpha in ISO 8859-7", 0xE0, CharacterSet::Iso8859(7), "\xe1"},
      {"the pound sign in ISO 8859-15", 0x9C, CharacterSet::Iso8859(15), "\xa3"},
      {"u umlaut in ISO 8859-5, which lacks it", 0x81, CharacterSet::Iso8859(5), "?"},
      {"a letter in ASCII", 'z', CharacterSet::kAscii, "z"},
      {"u umlaut in ASCII", 0x81, CharacterSet::kAscii, "?"},
      {"00h in ASCII", 0x00, CharacterSet::kAscii, " "},
      {"u umlaut in code page 437", 0x81, CharacterSet::kCp437, "\x81"},
      {"ESC in code page 437", 0x1B, CharacterSet::kCp437, "\xfe"},
      {"u umlaut in UTF-8", 0x81, CharacterSet::kUtf8, "\u00fc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(c.byte, c.characters), c.shown);
  }
}

// Whatever a caller's name holds, a terminal of ISO 8859 or ASCII gets one
// byte for each, a glyph of its own that is the same glyph, or `?`: never a
// control, C0 or C1.
TEST(TerminalGlyphs, NoByteReachesATerminalOfOneByteACharacterAsAControl) {
  // ASCII has no part number, so it is put in by hand before the loop adds the parts.
  std::vector<CharacterSet> sets = {CharacterSet::kAscii};
  for (int part = 1; part <= 16; ++part) {
    // The numbering has a gap, as there is no part 12, so each number is asked for first.
    if (IsIso8859Part(part)) sets.push_back(CharacterSet::Iso8859(part));
  }
  for (CharacterSet characters : sets) {
    SCOPED_TRACE(characters.iso8859Part);
    // The counter is an int because a std::uint8_t would wrap from FFh to 00h and the loop would
    // not end.
    for (int b = 0; b < 0x100; ++b) {
      auto byte = static_cast<std::uint8_t>(b);
      std::string shown = Shown(byte, characters);
      // The checks below look at the first byte alone, so a longer or empty result has to end the
      // test here.
      ASSERT_EQ(shown.size(), 1u) << b;
      auto out = static_cast<std::uint8_t>(shown[0]);
      // Leaves out 00h to 1Fh, 7Fh and 80h to 9Fh, which are the C0 controls, DEL and the C1
      // controls.
      EXPECT_TRUE((out >= 0x20 && out < 0x7F) || out >= 0xA0) << b;
      // A question mark may stand for a missing glyph, so it can't be compared with the byte's own
      // glyph.
      if (out == '?' || b == 0x00) continue;
      // For ASCII, a byte above 7Eh becomes 0 here, which equals no glyph and so fails the
      // comparison below.
      std::optional<char32_t> glyph = characters == CharacterSet::kAscii
                                          ? std::optional<char32_t>(out < 0x7F ? out : 0)
                                          : Iso8859Character(characters.iso8859Part, out);
      EXPECT_EQ(glyph, shared::Cp437Glyph(byte)) << b;
    }
  }
}

// A key typed is taken as the code page 437 byte of its character, the
// one whose glyph the display shows for that character.
TEST(TerminalGlyphs, TypedBytesAreTheirCharactersInCodePage437) {
  struct Case {
    const char* name;
    std::uint8_t typed;
    CharacterSet characters;
    std::optional<std::uint8_t> byte;
  } cases[] = {
      {"u umlaut from Latin-1", 0xFC, CharacterSet::Iso8859(1), 0x81},
      {"CSI from Latin-1", 0x9B, CharacterSet::Iso8859(1), std::nullopt},
      {"the euro sign from ISO 8859-15, which code page 437 lacks", 0xA4, CharacterSet::Iso8859(15),
       std::nullopt},
      {"alpha from ISO 8859-7", 0xE1, CharacterSet::Iso8859(7), 0xE0},
      {"a byte from 80h up from ASCII", 0xFC, CharacterSet::kAscii, std::nullopt},
      {"a byte of code page 437", 0xFC, CharacterSet::kCp437, 0xFC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp437ByteOfTyped(c.typed, c.characters), c.byte);
  }
  // What the display shows for a byte from 80h up, typed, is that byte again.
  for (int b = 0x80; b < 0x100; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    std::string shown = Shown(byte, CharacterSet::Iso8859(1));
    // From 80h up no code page 437 glyph is a question mark, so this passes over only glyphs that
    // Latin-1 lacks, such as the shade at B0h.
    if (shown == "?") continue;
    // For example, 81h is shown as FCh, and FCh typed must give 81h again.
    EXPECT_EQ(Cp437ByteOfTyped(static_cast<std::uint8_t>(shown[0]), CharacterSet::Iso8859(1)), byte)
        << b;
  }
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
