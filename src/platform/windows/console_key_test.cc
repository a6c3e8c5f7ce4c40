/*
 * Checks two conversions in a row with one table: PcKeyWordOf turns a console key event into a key
 * word, and textio::KeyByte turns that word into a byte. KeyByte is fed the word just computed,
 * not the one in the table, so a wrong word can fail both checks of its row. A row that expects no
 * word ends after the first conversion. The rows are independent of each other and share no state,
 * so new ones can go anywhere in the table.
 */
#include "platform/windows/console_key.h"

#include <gtest/gtest.h>

#include "textio/key_map.h"

namespace doorhop::platform::windows {
namespace {

constexpr int kNoKey = -1;    // the event is no key press
// Equal to kNoKey, but the two are never mixed up: that one stands in the word column, this one in
// the byte column. Being negative, it also differs from every real byte, above all from 0x00,
// which is a result of its own: F1 gives byte 0x00, Alt-Esc gives no byte.
constexpr int kIgnored = -1;  // the wait passes the key over

// With Alt held the character is dropped from the word: x on scan code 0x2D gives 0x2D00, not
// 0x2D78. Some keys change their code as well, as 2 does from 0x03 to 0x79.
constexpr std::uint32_t kLeftAlt = kLeftAltHeld;
constexpr std::uint32_t kCtrl = kLeftCtrlHeld;
constexpr std::uint32_t kShift = kShiftHeld;
// Both flags together, and the character must survive them: @ with these flags gives 0x1040, while
// x with the right Alt alone loses its character and gives 0x2D00.
constexpr std::uint32_t kAltGr = kRightAltHeld | kLeftCtrlHeld;
// Tells apart keys that share a scan code: 0x1C is Enter with 0x1C0D, but 0xE00D with this flag;
// 0x48 is Up with 0x4800, but 0x48E0 with it.
constexpr std::uint32_t kEnhanced = kEnhancedKey;

// Rows marked "wine" are the events that wine's console made of the keys
// tmux sent it; the others are as the console of Windows reports them.
TEST(PcKeyWordOf, ConsoleKeysGiveThePcKeysWordsAndBytes) {
  struct Case {
    const char* name;
    // In the order the rows write it: pressed or released, scan code, UTF-16 character (0 for
    // none), and the flags of the held and locked keys.
    ConsoleKeyEvent event;
    // The high byte is the scan code or a code that replaces it, the low byte the character in
    // code page 437. Scan code 0x03 with U+00E9 gives 0x0382, since that character is byte 0x82
    // there; Ctrl-F1 turns 0x3B into 0x5E and gives 0x5E00.
    int word;
    // Not looked at when `word` is kNoKey; those rows just hold 0.
    int byte;
  } cases[] = {
      {"a (wine)", {true, 0x1E, u'a', 0}, 0x1E61, 'a'},
      {"Shift-A (wine)", {true, 0x1E, u'A', kShift}, 0x1E41, 'A'},
      {"a with Caps Lock on", {true, 0x1E, u'A', 0x0080}, 0x1E41, 'A'},
      {"Ctrl-A (wine)", {true, 0x1E, 0x01, kCtrl}, 0x1E01, 0x01},
      {"Ctrl-C", {true, 0x2E, 0x03, kCtrl}, 0x2E03, 0x03},
      {"e acute on a French layout", {true, 0x03, u'\u00e9', 0}, 0x0382, 0x82},
      {"AltGr-@ on a German layout", {true, 0x10, u'@', kAltGr}, 0x1040, '@'},
      {"Enter (wine)", {true, 0x1C, 0x0D, 0}, 0x1C0D, 0x0D},
      {"Ctrl-Enter", {true, 0x1C, 0x0A, kCtrl}, 0x1C0A, 0x0A},
      {"Alt-Enter", {true, 0x1C, 0x0D, kLeftAlt}, 0x1C00, kIgnored},
      {"the keypad's Enter", {true, 0x1C, 0x0D, kEnhanced}, 0xE00D, 0x0D},
      {"the keypad's slash", {true, 0x35, u'/', kEnhanced}, 0xE02F, '/'},
      {"Esc (wine, without its character)", {true, 0x01, 0, 0}, 0x011B, 0x1B},
      {"Esc", {true, 0x01, 0x1B, 0}, 0x011B, 0x1B},
      {"Alt-Esc (wine)", {true, 0x01, 0x1B, kLeftAlt}, 0x0100, kIgnored},
      {"Backspace (wine)", {true, 0x0E, 0x08, 0}, 0x0E08, 0x08},
      {"Ctrl-Backspace", {true, 0x0E, 0x7F, kCtrl}, 0x0E7F, 0x7F},
      {"Alt-Backspace", {true, 0x0E, 0x08, kLeftAlt}, 0x0E00, kIgnored},
      {"Alt-Backspace (wine: with Ctrl, character 7Fh)",
       {true, 0x0E, 0x7F, kLeftAlt | kCtrl},
       0x0E00,
       kIgnored},
      {"Tab (wine)", {true, 0x0F, 0x09, 0}, 0x0F09, 0x09},
      {"Shift-Tab (wine: with its character)", {true, 0x0F, 0x09, kShift}, 0x0F00, 0x00},
      {"Ctrl-Tab, not Shift-Tab", {true, 0x0F, 0, kCtrl}, 0x9400, kIgnored},
      {"Alt-Tab, not Shift-Tab", {true, 0x0F, 0x09, kLeftAlt}, 0xA500, kIgnored},
      {"Space", {true, 0x39, u' ', 0}, 0x3920, ' '},
      {"F1 (wine)", {true, 0x3B, 0, 0}, 0x3B00, 0x00},
      {"Shift-F1 (wine)", {true, 0x3B, 0, kShift}, 0x5400, 0x00},
      {"Ctrl-F1 (wine)", {true, 0x3B, 0, kCtrl}, 0x5E00, 0x00},
      {"Alt-F1 (wine)", {true, 0x3B, 0, kLeftAlt}, 0x6800, 0x00},
      {"F10", {true, 0x44, 0, 0}, 0x4400, 0x00},
      {"F11 (wine)", {true, 0x57, 0, 0}, 0x8500, 0x00},
      {"F12 (wine)", {true, 0x58, 0, 0}, 0x8600, 0x00},
      {"Shift-F12", {true, 0x58, 0, kShift}, 0x8800, 0x00},
      {"Ctrl-Alt-F12: Alt comes first", {true, 0x58, 0, kLeftAlt | kCtrl}, 0x8C00, 0x00},
      {"Alt-x (wine)", {true, 0x2D, u'x', kLeftAlt}, 0x2D00, 0x00},
      {"Alt-x with the right Alt", {true, 0x2D, u'x', kRightAltHeld}, 0x2D00, 0x00},
      {"Ctrl-Alt-x, no character", {true, 0x2D, 0, kLeftAlt | kCtrl}, 0x2D00, 0x00},
      {"Alt-2 (wine)", {true, 0x03, u'2', kLeftAlt}, 0x7900, 0x00},
      {"Alt-minus (wine)", {true, 0x0C, u'-', kLeftAlt}, 0x8200, 0x00},
      {"Alt-= (wine)", {true, 0x0D, u'=', kLeftAlt}, 0x8300, 0x00},
      {"Alt-semicolon", {true, 0x27, u';', kLeftAlt}, 0x2700, kIgnored},
      {"Alt with the key beyond the typing block", {true, 0x56, u'<', kLeftAlt}, kNoKey, 0},
      {"Up on the cursor block", {true, 0x48, 0, kEnhanced}, 0x48E0, 0x00},
      {"Up (wine: as from the keypad)", {true, 0x48, 0, 0}, 0x4800, 0x00},
      {"Ctrl-Up on the cursor block", {true, 0x48, 0, kEnhanced | kCtrl}, 0x8DE0, kIgnored},
      {"Ctrl-Up (wine)", {true, 0x48, 0, kCtrl}, 0x8D00, kIgnored},
      {"Alt-Up on the cursor block", {true, 0x48, 0, kEnhanced | kLeftAlt}, 0x9800, kIgnored},
      {"Shift-Home on the cursor block", {true, 0x47, 0, kEnhanced | kShift}, 0x47E0, 0x00},
      {"Ctrl-Left on the cursor block", {true, 0x4B, 0, kEnhanced | kCtrl}, 0x73E0, 0x00},
      {"Ctrl-Left on the keypad", {true, 0x4B, 0, kCtrl}, 0x7300, 0x00},
      {"Page Down (wine)", {true, 0x51, 0, 0}, 0x5100, 0x00},
      {"Delete (wine)", {true, 0x53, 0, 0}, 0x5300, 0x00},
      {"8 on the keypad, Num Lock on", {true, 0x48, u'8', kNumLockOn}, 0x4838, '8'},
      {"Ctrl with 8 on the keypad", {true, 0x48, 0, kNumLockOn | kCtrl}, 0x8D00, kIgnored},
      {"the keypad's centre", {true, 0x4C, 0, 0}, 0x4C00, kIgnored},
      {"the keypad's star", {true, 0x37, u'*', 0}, 0x372A, '*'},
      {"the keypad's minus", {true, 0x4A, u'-', 0}, 0x4A2D, '-'},
      {"Alt with 1 on the keypad, typing a number", {true, 0x4F, 0, kLeftAlt}, kNoKey, 0},
      {"the character typed so, on the release of Alt", {false, 0x38, u'\u00e9', 0}, 0x0082, 0x82},
      {"a pasted character", {true, 0, u'\u2591', 0}, 0x00B0, 0xB0},
      {"Ctrl-PrtSc", {true, 0x37, 0, kEnhanced | kCtrl}, 0x7200, 0x00},
      {"PrtSc alone", {true, 0x37, 0, kEnhanced}, kNoKey, 0},
      {"a character code page 437 lacks", {true, 0x12, u'\u20ac', kAltGr}, kNoKey, 0},
      {"a key's release (wine)", {false, 0x1E, u'a', 0}, kNoKey, 0},
      {"the release of Alt with nothing typed (wine)", {false, 0x38, 0, 0}, kNoKey, 0},
      {"Shift alone (wine)", {true, 0x2A, 0, kShift}, kNoKey, 0},
      {"Shift with Alt held", {true, 0x2A, 0, kShift | kLeftAlt}, kNoKey, 0},
      {"Ctrl alone (wine)", {true, 0x1D, 0, kCtrl}, kNoKey, 0},
      {"Ctrl with Alt held (wine)", {true, 0x1D, 0, kCtrl | kLeftAlt}, kNoKey, 0},
      {"the right Ctrl", {true, 0x1D, 0, kEnhanced | kRightCtrlHeld}, kNoKey, 0},
      {"Alt alone (wine)", {true, 0x38, 0, kLeftAlt}, kNoKey, 0},
      {"Caps Lock", {true, 0x3A, 0, 0}, kNoKey, 0},
      {"Num Lock", {true, 0x45, 0, kEnhanced}, kNoKey, 0},
      {"Pause", {true, 0x45, 0, 0}, kNoKey, 0},
      {"Ctrl-Break, which the console signals", {true, 0x46, 0x03, kEnhanced | kCtrl}, kNoKey, 0},
      {"Ctrl-Break without the mark of the enhanced keys", {true, 0x46, 0x03, kCtrl}, kNoKey, 0},
      {"the left Windows key", {true, 0x5B, 0, kEnhanced}, kNoKey, 0},
      {"Home (wine: neither scan code nor character)", {true, 0, 0, 0}, kNoKey, 0},
      {"a scan code beyond a byte", {true, 0x13B, 0, 0}, kNoKey, 0},
  };
  for (const Case& c : cases) {
    // The rows share the same assertions, so only this name tells which of them failed.
    SCOPED_TRACE(c.name);
    std::optional<KeyWord> word = PcKeyWordOf(c.event);
    if (c.word == kNoKey) {
      // Reading the empty optional does no harm here: gtest evaluates what is streamed only when
      // the check fails, and then there is a word to print.
      EXPECT_FALSE(word.has_value()) << std::hex << *word;
      continue;
    }
    // ASSERT, not EXPECT, because the lines below read `*word`. A failure leaves the whole test,
    // so the rows after it do not run.
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(*word, c.word) << std::hex << *word;
    std::optional<std::uint8_t> byte = textio::KeyByte(*word, /*enhanced=*/true);
    // Widened to int so that kIgnored can stand beside the bytes 0 to 255, and so that a failure
    // prints a number rather than a character.
    EXPECT_EQ(byte ? int{*byte} : kIgnored, c.byte);
  }
}

}  // namespace
}  // namespace doorhop::platform::windows
