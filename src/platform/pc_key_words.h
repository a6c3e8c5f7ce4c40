// The key words the PC's keyboard service reports for the keys that have
// no character of their own (function keys, cursor and editing keys, Alt
// with a character key) and for the keys whose scan code goes with their
// character. Everything in the program that knows these codes takes them
// from here: the terminal's key decoder and the Windows console's key
// events, which make the words, and the key map of the wait for a key,
// which reads them.
#ifndef DOORHOP_PLATFORM_PC_KEY_WORDS_H_
#define DOORHOP_PLATFORM_PC_KEY_WORDS_H_

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"

namespace doorhop::platform {

constexpr KeyWord MakeKeyWord(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<KeyWord>(scan << 8 | character);
}
constexpr std::uint8_t ScanOf(KeyWord key) { return static_cast<std::uint8_t>(key >> 8); }
constexpr std::uint8_t CharacterOf(KeyWord key) { return static_cast<std::uint8_t>(key & 0xFF); }

/// The character of the keys of the enhanced keyboard's own cursor and
/// editing block, alone and with Ctrl (with Alt they have 00h).
inline constexpr std::uint8_t kExtraKeyCharacter = 0xE0;
/// The other character with which the enhanced keyboard service marks a
/// key that has a scan code but no character.
inline constexpr std::uint8_t kEnhancedMarkCharacter = 0xF0;

/// A function key's scan codes alone and with each modifier, as the BIOS
/// tells them apart: it looks at Alt first, then Ctrl, then Shift.
struct FunctionKeyScans {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};
/// F1 to F10 are numbered on from these scan codes, each set by itself;
/// F11 and F12 from the second set.
inline constexpr FunctionKeyScans kF1Scans = {0x3B, 0x54, 0x5E, 0x68};
inline constexpr int kF1ToF10 = 10;
inline constexpr FunctionKeyScans kF11Scans = {0x85, 0x87, 0x89, 0x8B};
inline constexpr int kF11ToF12 = 2;

/// A cursor or editing key of the enhanced keyboard's own block: its scan
/// codes alone (Shift leaves it as it is), with Ctrl and with Alt.
struct EditingKeyScans {
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};
inline constexpr EditingKeyScans kUpKey = {0x48, 0x8D, 0x98};
inline constexpr EditingKeyScans kDownKey = {0x50, 0x91, 0xA0};
inline constexpr EditingKeyScans kRightKey = {0x4D, 0x74, 0x9D};
inline constexpr EditingKeyScans kLeftKey = {0x4B, 0x73, 0x9B};
inline constexpr EditingKeyScans kHomeKey = {0x47, 0x77, 0x97};
inline constexpr EditingKeyScans kEndKey = {0x4F, 0x75, 0x9F};
inline constexpr EditingKeyScans kPageUpKey = {0x49, 0x84, 0x99};
inline constexpr EditingKeyScans kPageDownKey = {0x51, 0x76, 0xA1};
inline constexpr EditingKeyScans kInsertKey = {0x52, 0x92, 0xA2};
inline constexpr EditingKeyScans kDeleteKey = {0x53, 0x93, 0xA3};
inline constexpr EditingKeyScans kEditingKeys[] = {
    kUpKey,  kDownKey,   kRightKey,    kLeftKey,   kHomeKey,
    kEndKey, kPageUpKey, kPageDownKey, kInsertKey, kDeleteKey,
};

/// The letter keys, row by row, each row with the scan code of its first
/// key; the keys of a row are numbered on. Alt with a letter reports the
/// letter key's scan code and character 00h.
struct KeyRow {
  std::string_view keys;
  std::uint8_t firstScan;
};
inline constexpr KeyRow kLetterRows[] = {
    {"qwertyuiop", 0x10},
    {"asdfghjkl", 0x1E},
    {"zxcvbnm", 0x2C},
};
/// The keys of the top row, and the scan codes that Alt with them reports
/// instead of their own, numbered on from this one's.
inline constexpr KeyRow kTopRow = {"1234567890-=", 0x02};
inline constexpr KeyRow kAltTopRow = {"1234567890-=", 0x78};
/// The punctuation keys and their scan codes, which Alt with them reports
/// with character 00h.
inline constexpr std::string_view kPunctuationKeys = ";'`\\,./[]";
inline constexpr std::uint8_t kPunctuationScans[] = {0x27, 0x28, 0x29, 0x2B, 0x33,
                                                     0x34, 0x35, 0x1A, 0x1B};

/// Keys by their own scan codes.
inline constexpr std::uint8_t kEscScan = 0x01;
inline constexpr std::uint8_t kTwoScan = 0x03;  // the 2 key: Ctrl with it is NUL
inline constexpr std::uint8_t kBackspaceScan = 0x0E;
inline constexpr std::uint8_t kTabScan = 0x0F;
inline constexpr std::uint8_t kEnterScan = 0x1C;
inline constexpr std::uint8_t kSpaceScan = 0x39;

/// Whole key words.
inline constexpr KeyWord kCtrlBreak = 0x0000;
inline constexpr KeyWord kEscKey = MakeKeyWord(kEscScan, 0x1B);
inline constexpr KeyWord kShiftTab = MakeKeyWord(kTabScan);
inline constexpr KeyWord kCtrlPrtSc = MakeKeyWord(0x72);
inline constexpr KeyWord kCtrlC = MakeKeyWord(0x2E, 0x03);
/// The keypad's Enter on the enhanced keyboard: scan code E0h, CR.
inline constexpr KeyWord kKeypadEnter = MakeKeyWord(0xE0, 0x0D);
/// Keys with Ctrl or Alt that only the enhanced keyboard reports.
inline constexpr KeyWord kCtrlTab = MakeKeyWord(0x94);
inline constexpr KeyWord kAltTab = MakeKeyWord(0xA5);
inline constexpr KeyWord kAltKeypadEnter = MakeKeyWord(0xA6);

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_PC_KEY_WORDS_H_
