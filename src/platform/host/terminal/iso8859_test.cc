#include "platform/host/terminal/iso8859.h"

#include <gtest/gtest.h>

namespace doorhop::platform::host::terminal {
namespace {

// One character of each part that its neighbours in the table do not have
// at that byte, so that each part is read from its own row.
TEST(Iso8859, EachPartHasItsOwnCharacters) {
  struct Case {
    int part;
    std::uint8_t byte;
    char32_t character;
  } cases[] = {
      {1, 0xFF, U'\u00FF'},  {2, 0xA1, U'\u0104'},  {3, 0xA1, U'\u0126'},  {4, 0xA2, U'\u0138'},
      {5, 0xB0, U'\u0410'},  {6, 0xC1, U'\u0621'},  {7, 0xC1, U'\u0391'},  {8, 0xE0, U'\u05D0'},
      {9, 0xD0, U'\u011E'},  {10, 0xBD, U'\u2015'}, {11, 0xA1, U'\u0E01'}, {13, 0xA1, U'\u201D'},
      {14, 0xA1, U'\u1E02'}, {15, 0xA6, U'\u0160'}, {16, 0xA5, U'\u201E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(Iso8859Character(c.part, c.byte), c.character);
    EXPECT_EQ(Iso8859ByteOf(c.part, c.character), c.byte);
  }
}

TEST(Iso8859, ControlsAndUnassignedBytesAreNoCharacters) {
  for (int part = 1; part <= 16; ++part) {
    if (!IsIso8859Part(part)) continue;
    SCOPED_TRACE(part);
    for (int b = 0; b < 0xA0; ++b) {
      if (b < 0x20 || b >= 0x7F) {
        EXPECT_FALSE(Iso8859Character(part, static_cast<std::uint8_t>(b))) << b;
      }
    }
    EXPECT_EQ(Iso8859Character(part, 'A'), U'A');
    EXPECT_EQ(Iso8859Character(part, 0xA0), U'\u00A0');  // every part has the no-break space
    EXPECT_FALSE(Iso8859ByteOf(part, U'\u009B'));        // CSI is no character
    // Every character a part has stands for one byte only.
    for (int b = 0xA0; b < 0x100; ++b) {
      auto byte = static_cast<std::uint8_t>(b);
      if (std::optional<char32_t> c = Iso8859Character(part, byte)) {
        EXPECT_EQ(Iso8859ByteOf(part, *c), byte);
      }
    }
  }
  EXPECT_FALSE(Iso8859Character(3, 0xA5));   // unassigned in part 3
  EXPECT_FALSE(Iso8859Character(11, 0xFF));  // and in part 11
  EXPECT_FALSE(IsIso8859Part(0));
  EXPECT_FALSE(IsIso8859Part(12));
  EXPECT_FALSE(IsIso8859Part(17));
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
