#include "platform/shared/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace doorhop::platform::shared {
namespace {

TEST(Cp437, GlyphsOfTheDosScreen) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  } cases[] = {{0x00, " "},      {0x01, "\u263A"}, {0x1B, "\u2190"}, {0x41, "A"},
               {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0xB0, "\u2591"}, {0xC9, "\u2554"},
               {0xE0, "\u03B1"}, {0xE1, "\u00DF"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"}};
  for (const Case& c : cases) {
    std::string text;
    AppendUtf8(text, Cp437Glyph(c.byte));
    EXPECT_EQ(text, c.utf8) << int(c.byte);
  }
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndThePrintableOnesMapBack) {
  std::set<char32_t> glyphs;
  for (int b = 0; b < 256; ++b) {
    char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(b));
    EXPECT_GE(glyph, 0x20u) << b;  // never a control character
    glyphs.insert(glyph);
    if (b >= 0x20 && b != 0x7F) {
      EXPECT_EQ(Cp437ByteOf(glyph), b) << b;
    }
  }
  EXPECT_EQ(glyphs.size(), 255u);                    // 00h and 20h both show as a blank
  EXPECT_FALSE(Cp437ByteOf(U'\u20AC').has_value());  // the euro sign is not there
}

// A terminal of code page 437 acts on its control bytes; nothing printed
// may reach it as one, least of all ESC.
TEST(Cp437, ATerminalOfCodePage437GetsEveryGlyphButNoControlByte) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    std::uint8_t shown = Cp437TerminalByte(byte);
    if (b == 0x00) {
      EXPECT_EQ(shown, ' ');  // its glyph is a blank
    } else if (b < 0x20 || b == 0x7F) {
      EXPECT_EQ(shown, kCp437ControlStandIn) << b;
    } else {
      EXPECT_EQ(shown, byte) << b;
    }
  }
  EXPECT_EQ(Cp437Glyph(kCp437ControlStandIn), U'\u25A0');  // a small square
}

}  // namespace
}  // namespace doorhop::platform::shared
