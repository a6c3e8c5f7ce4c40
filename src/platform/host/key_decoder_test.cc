/*
 * Feeds byte strings as terminals send them through the decoder and checks both the key that comes
 * out and how many bytes it took. The first tests call DecodeKey and turn its key word into a byte
 * with textio::KeyByte, so they cover the two steps together. The later ones go through a
 * KeyDecoder, with a table written here or read by TerminfoKeys, and compare whole key words.
 */
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminfo_keys.h"
#include "textio/key_map.h"

namespace doorhop::platform::host {
namespace {

// Both are negative so that they cannot be mistaken for a byte, 0x00 included, which many keys
// below give.
constexpr int kIgnored = -1;
constexpr int kIncomplete = -2;

// What the wait for a key makes of a terminal's bytes: the byte of the
// first key, kIgnored, or kIncomplete; and how many bytes it took.
std::pair<int, std::size_t> Decode(std::string_view sent, bool complete = true) {
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size());
  DecodedKey decoded = DecodeKey(bytes, complete);
  // Tested before the key: an unfinished sequence has no key either, and would otherwise pass for
  // an ignored one.
  if (decoded.consumed == 0) return {kIncomplete, 0};
  if (!decoded.key) return {kIgnored, decoded.consumed};
  std::optional<std::uint8_t> byte = textio::KeyByte(*decoded.key, /*enhanced=*/true);
  // A key word without a byte also counts as ignored, so kIgnored does not tell which of the two
  // steps dropped the key.
  return {byte ? *byte : kIgnored, decoded.consumed};
}

TEST(KeyDecoder, TerminalKeysGiveThePcKeysBytes) {
  // A row with 0x00 shows that a key was recognized, not which one. "\x1b" stands apart from "5"
  // because a hex escape would take the 5 as another digit.
  struct Case {
    const char* name;
    std::string sent;
    int byte;
  } cases[] = {
      {"a letter", "a", 'a'},
      {"Ctrl-C", "\x03", 0x03},
      {"Enter", "\r", 0x0D},
      {"Backspace", "\x7f", 0x08},
      {"Esc alone", "\x1b", 0x1B},
      {"e acute in UTF-8", "\xc3\xa9", 0x82},
      {"alpha in UTF-8", "\xce\xb1", 0xE0},
      {"a character code page 437 lacks", "\xe2\x82\xac", kIgnored},
      {"F1", "\x1bOP", 0x00},
      {"F1, VT220 form", "\x1b[11~", 0x00},
      {"F1, Linux console", "\x1b[[A", 0x00},
      {"Shift-F1", "\x1b[1;2P", 0x00},
      {"Ctrl-F5", "\x1b[15;5~", 0x00},
      {"Alt-F12", "\x1b[24;3~", 0x00},
      {"F10", "\x1b[21~", 0x00},
      {"Up", "\x1b[A", 0x00},
      {"Up, application mode", "\x1bOA", 0x00},
      {"Home", "\x1b[H", 0x00},
      {"End", "\x1b[4~", 0x00},
      {"Page Down", "\x1b[6~", 0x00},
      {"Insert", "\x1b[2~", 0x00},
      {"Delete", "\x1b[3~", 0x00},
      {"Ctrl-Left", "\x1b[1;5D", 0x00},
      {"Ctrl-Page Up", "\x1b[5;5~", 0x00},
      {"Ctrl-Up is ignored", "\x1b[1;5A", kIgnored},
      {"Alt-Up is ignored", "\x1b[1;3A", kIgnored},
      {"Shift-Tab", "\x1b[Z", 0x00},
      {"Alt-x", "\x1bx", 0x00},
      {"Alt-5", "\x1b" "5", 0x00},
      {"Alt-minus", "\x1b-", 0x00},
      {"Alt-semicolon is ignored", "\x1b;", kIgnored},
      {"an unknown sequence is ignored", "\x1b[99~", kIgnored},
      {"a mouse report is ignored", "\x1b[<0;3;4M", kIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [byte, consumed] = Decode(c.sent);
    EXPECT_EQ(byte, c.byte);
    // Ignored sequences must be taken whole too, or their tail would be read as typed characters.
    EXPECT_EQ(consumed, c.sent.size());
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  EXPECT_EQ(Decode("\x1b", false).first, kIncomplete);
  EXPECT_EQ(Decode("\x1b[1;", false).first, kIncomplete);
  EXPECT_EQ(Decode("\xc3", false).first, kIncomplete);
  // With nothing more to come, the four bytes are dropped together.
  EXPECT_EQ(Decode("\x1b[1;", true), (std::pair<int, std::size_t>{kIgnored, 4}));
  // Two keys in one read: the first takes only its own bytes.
  EXPECT_EQ(Decode("ab"), (std::pair<int, std::size_t>{'a', 1}));
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::pair<int, std::size_t>{0x1B, 1}));
}

}  // namespace
}  // namespace doorhop::platform::host

namespace doorhop::platform::host {
namespace {

KeyWord KeyOf(const KeyDecoder& decoder, std::string_view sent, bool complete = true) {
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size());
  DecodedKey decoded = decoder.Decode(bytes, complete);
  EXPECT_EQ(decoded.consumed, sent.size()) << sent;
  // 0xFFFF stands for no key, so a dropped sequence fails the caller's comparison.
  return decoded.key.value_or(0xFFFF);
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  // rxvt sends ESC [ 23 ~ for Shift-F1, which xterm sends for F11.
  KeyDecoder rxvt({{"\x1b[23~", 0x5400}, {"\x1b[11~", 0x3B00}});
  EXPECT_EQ(KeyOf(rxvt, "\x1b[23~"), 0x5400);
  // Code 24 is F12: 0x85 + 12 - 11 = 0x86, the scan code in the high byte.
  EXPECT_EQ(KeyOf(rxvt, "\x1b[24~"), 0x8600);  // not in the table: as xterm says
  EXPECT_EQ(KeyOf(rxvt, "q"), 'q');
  auto partial = std::span(reinterpret_cast<const std::uint8_t*>("\x1b[2"), 3);
  EXPECT_EQ(rxvt.Decode(partial, false).consumed, 0u);  // may still become Shift-F1
}

TEST(TerminfoKeys, ReadsTheDescriptionOfTheTerminal) {
  std::vector<TerminalKey> keys = TerminfoKeys("xterm");
  // Skipping leaves the test, so the checks of unknown and empty names below do not run then
  // either.
  if (keys.empty()) GTEST_SKIP() << "no terminfo description of xterm on this machine";
  KeyDecoder xterm(keys);
  EXPECT_EQ(KeyOf(xterm, "\x1bOP"), 0x3B00);      // F1
  EXPECT_EQ(KeyOf(xterm, "\x1b[1;2P"), 0x5400);   // Shift-F1
  // Parameter 5 is 1 + 4, Ctrl; F12 is then 0x89 + 1 = 0x8A.
  EXPECT_EQ(KeyOf(xterm, "\x1b[24;5~"), 0x8A00);  // Ctrl-F12
  EXPECT_EQ(KeyOf(xterm, "\x1b[3~"), 0x53E0);     // Delete
  EXPECT_TRUE(TerminfoKeys("no-such-terminal").empty());
  EXPECT_TRUE(TerminfoKeys("").empty());
}

}  // namespace
}  // namespace doorhop::platform::host
