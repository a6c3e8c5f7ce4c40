/*
 * Checks KeyByte against a table of key words, with the scan code in the high byte and the
 * character in the low one, on plain and enhanced keyboards. One word can give different bytes on
 * the two: 48E0h gives E0h on a plain keyboard and 00h on an enhanced one.
 */
#include "textio/key_map.h"

#include <gtest/gtest.h>

namespace doorhop::textio {
namespace {

TEST(KeyByte, MapsKeysAsTheWaitNeeds) {
  // Lies outside 0 to 255, so it can't be mistaken for a byte that a key gives, 00h included.
  constexpr int kIgnored = -1;
  struct Case {
    const char* name;
    platform::KeyWord key;
    bool enhanced;
    int expected;
  } cases[] = {
      {"a letter", 0x1E61, true, 'a'},
      {"Ctrl-C", 0x2E03, true, 0x03},
      {"Enter", 0x1C0D, true, 0x0D},
      {"Esc", 0x011B, true, 0x1B},
      {"alpha typed on the keypad", 0x00E0, true, 0xE0},
      {"E0h as a character on a plain keyboard", 0x48E0, false, 0xE0},
      {"Ctrl-Break", 0x0000, true, 0x00},
      {"F1", 0x3B00, true, 0x00},
      {"Shift-F10", 0x5D00, true, 0x00},
      {"Alt-F10", 0x7100, true, 0x00},
      {"F12", 0x8600, true, 0x00},
      {"Alt-F12", 0x8C00, true, 0x00},
      {"Alt-Q", 0x1000, true, 0x00},
      {"Alt-M", 0x3200, true, 0x00},
      {"Alt-1", 0x7800, true, 0x00},
      {"Alt-=", 0x8300, true, 0x00},
      {"Shift-Tab", 0x0F00, true, 0x00},
      {"Up on the extra block", 0x48E0, true, 0x00},
      {"Delete", 0x5300, true, 0x00},
      {"Ctrl-Page Up", 0x8400, true, 0x00},
      {"Ctrl-Left", 0x7300, true, 0x00},
      {"Ctrl-PrtSc", 0x7200, true, 0x00},
      {"Alt-;", 0x2700, true, kIgnored},
      {"keypad centre", 0x4C00, true, kIgnored},
      {"Ctrl-Up, an enhanced extra", 0x8DE0, true, kIgnored},
      {"Alt-Enter", 0x1C00, true, kIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::uint8_t> byte = KeyByte(c.key, c.enhanced);
    if (c.expected == kIgnored) {
      EXPECT_FALSE(byte.has_value());
    } else {
      // Ends the whole test at the first key that wrongly gives no byte, since reading an empty
      // optional below would be undefined.
      ASSERT_TRUE(byte.has_value());
      EXPECT_EQ(*byte, c.expected);
    }
  }
}

}  // namespace
}  // namespace doorhop::textio
