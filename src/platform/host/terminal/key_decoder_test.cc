#include "platform/host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/key_map.h"

namespace doorhop::platform::host::terminal {
namespace {

constexpr int kIgnored = -1;
constexpr int kIncomplete = -2;

DecodedKey DecodeFirst(std::string_view sent, bool complete = true,
                       CharacterSet characters = CharacterSet::kUtf8) {
  return DecodeKey(std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()),
                   complete, characters);
}

// What the wait for a key makes of a terminal's bytes: the byte of the
// first key, kIgnored, or kIncomplete; and how many bytes it took.
std::pair<int, std::size_t> Decode(std::string_view sent, bool complete = true,
                                   CharacterSet characters = CharacterSet::kUtf8) {
  DecodedKey decoded = DecodeFirst(sent, complete, characters);
  if (decoded.consumed == 0) return {kIncomplete, 0};
  if (!decoded.key) return {kIgnored, decoded.consumed};
  std::optional<std::uint8_t> byte = textio::KeyByte(*decoded.key, /*enhanced=*/true);
  return {byte ? *byte : kIgnored, decoded.consumed};
}

TEST(KeyDecoder, TerminalKeysGiveThePcKeysBytes) {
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
      {"Alt-5",
       "\x1b"
       "5",
       0x00},
      {"Alt-minus", "\x1b-", 0x00},
      {"Alt-semicolon is ignored", "\x1b;", kIgnored},
      {"an unknown sequence is ignored", "\x1b[99~", kIgnored},
      {"a mouse report is ignored", "\x1b[<0;3;4M", kIgnored},
      {"a sequence with a sign is ignored", "\x1b[-2147483648;1R", kIgnored},
      {"rxvt's Shift-Insert", "\x1b[2$", 0x00},
      {"rxvt's Ctrl-F1", "\x1b[11^", 0x00},
      {"rxvt's Ctrl-Shift-F12", "\x1b[24@", 0x00},
      {"the VT220's F13", "\x1b[25~", 0x00},
      {"FreeBSD's F1", "\x1b[M", 0x00},
      {"FreeBSD's Ctrl-Shift-F6", "\x1b[[", 0x00},
      {"Konsole's Shift-F1", "\x1bO2P", 0x00},
      {"GNOME's Shift-F1", "\x1bO1;2P", 0x00},
      {"the VT100's keypad F5", "\x1bOt", 0x00},
      {"the keypad's Enter", "\x1bOM", 0x0D},
      {"the Linux console's Shift-Tab", "\x1b\t", 0x00},
      {"Alt-F1 sent as ESC and F1", "\x1b\x1bOP", 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [byte, consumed] = Decode(c.sent);
    EXPECT_EQ(byte, c.byte);
    EXPECT_EQ(consumed, c.sent.size());
  }
}

// A terminal of code page 437 sends a character as its byte; what would be
// UTF-8 is a character for each byte. One of ISO 8859 sends its own byte
// for a character, and never a key with a C1 control; one of ASCII, no
// character from 80h up.
TEST(KeyDecoder, CharactersAsEachCharacterSetSendsThem) {
  constexpr CharacterSet kUtf8 = CharacterSet::kUtf8;
  constexpr CharacterSet kCp437 = CharacterSet::kCp437;
  constexpr CharacterSet kLatin1 = CharacterSet::Iso8859(1);
  constexpr CharacterSet kCyrillic = CharacterSet::Iso8859(5);
  constexpr CharacterSet kGreek = CharacterSet::Iso8859(7);
  constexpr CharacterSet kAscii = CharacterSet::kAscii;
  struct Case {
    const char* name;
    CharacterSet characters;
    std::string sent;
    std::pair<int, std::size_t> decoded;
  } cases[] = {
      {"e acute from code page 437", kCp437, "\x82", {0x82, 1}},
      {"e acute from UTF-8", kUtf8, "\xc3\xa9", {0x82, 2}},
      {"a byte that begins UTF-8, from code page 437", kCp437, "\xc3\xa9", {0xC3, 1}},
      {"a lone continuation byte of UTF-8", kUtf8, "\x82", {kIgnored, 1}},
      {"a full block from code page 437", kCp437, "\xdb", {0xDB, 1}},
      {"the last byte of code page 437", kCp437, "\xff", {0xFF, 1}},
      {"a letter", kCp437, "a", {'a', 1}},
      {"F1", kCp437, "\x1bOP", {0x00, 3}},
      {"Esc before a character of code page 437", kCp437, "\x1b\x82", {0x1B, 1}},
      {"e acute from Latin-1", kLatin1, "\xe9", {0x82, 1}},
      {"u umlaut from Latin-1", kLatin1, "\xfc", {0x81, 1}},
      {"a no-break space from Latin-1", kLatin1, "\xa0", {0xFF, 1}},
      {"a Latin-1 character that code page 437 lacks", kLatin1, "\xa9", {kIgnored, 1}},
      {"CSI, a C1 control of ISO 8859", kLatin1, "\x9b", {kIgnored, 1}},
      {"the first C1 control", kLatin1, "\x80", {kIgnored, 1}},
      {"a byte unassigned in its part", CharacterSet::Iso8859(3), "\xa5", {kIgnored, 1}},
      {"alpha from ISO 8859-7", kGreek, "\xe1", {0xE0, 1}},
      {"a Cyrillic letter, which code page 437 lacks", kCyrillic, "\xb0", {kIgnored, 1}},
      {"a letter from ASCII", kAscii, "a", {'a', 1}},
      {"a byte from 80h up, from ASCII", kAscii, "\xe9", {kIgnored, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.sent, true, c.characters), c.decoded);
    EXPECT_EQ(Decode(c.sent, false, c.characters), c.decoded);  // decided without waiting
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  EXPECT_EQ(Decode("\x1b", false).first, kIncomplete);
  EXPECT_EQ(Decode("\x1b[1;", false).first, kIncomplete);
  EXPECT_EQ(Decode("\xc3", false).first, kIncomplete);
  EXPECT_EQ(Decode("\x1b[1;", true), (std::pair<int, std::size_t>{kIgnored, 4}));
  // Two keys in one read: the first takes only its own bytes.
  EXPECT_EQ(Decode("ab"), (std::pair<int, std::size_t>{'a', 1}));
  EXPECT_EQ(Decode("\x1b\x1bx"), (std::pair<int, std::size_t>{0x1B, 1}));  // Esc, then Alt-x
  EXPECT_EQ(Decode("\x1b\x1b", false).first, kIncomplete);  // may become Alt with a sequence
  EXPECT_EQ(Decode("\x1b\x1b"), (std::pair<int, std::size_t>{0x1B, 1}));
}

// The key words of keys the wait does not end on (Alt or Ctrl with a cursor
// key) must still be exact: they are what the PC keyboard reports.
TEST(KeyDecoder, ModifiedCursorKeysGiveThePcKeysWords) {
  struct Case {
    const char* name;
    std::string sent;
    KeyWord key;
  } cases[] = {
      {"Ctrl-Up", "\x1b[1;5A", 0x8DE0},
      {"Alt-Delete", "\x1b[3;3~", 0xA300},
      {"Shift-Home", "\x1b[1;2H", 0x47E0},
      {"Meta-End (iTerm2)", "\x1b[1;9F", 0x9F00},
      {"Alt-Down sent as ESC and Down", "\x1b\x1b[B", 0xA000},
      {"rxvt's Shift-Left", "\x1b[d", 0x4BE0},
      {"rxvt's Ctrl-Right", "\x1bOc", 0x74E0},
      {"rxvt's Ctrl-Page Down", "\x1b[6^", 0x76E0},
      {"FreeBSD's Page Up", "\x1b[I", 0x49E0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedKey decoded = DecodeFirst(c.sent);
    EXPECT_EQ(decoded.consumed, c.sent.size());
    EXPECT_EQ(decoded.key, std::optional<KeyWord>(c.key));
  }
}

// A sequence ends where its own bytes end, also where other terminals would
// read on (rxvt's "$" is an intermediate byte elsewhere): the key typed
// after it is never swallowed.
TEST(KeyDecoder, ASequenceLeavesTheNextKeyAlone) {
  for (std::string sequence :
       {"\x1b[2$", "\x1b[[", "\x1b[M", "\x1bOy", "\x1b\x1b[B", "\x1b\t", "\x1bO2P", "\x1b[24@"}) {
    SCOPED_TRACE(sequence.substr(1));
    EXPECT_EQ(Decode(sequence + "x", false).second, sequence.size());
  }
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
