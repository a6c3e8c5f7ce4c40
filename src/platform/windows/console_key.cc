#include "platform/windows/console_key.h"

#include "platform/pc_key_words.h"
#include "platform/shared/cp437.h"

namespace doorhop::platform::windows {
namespace {

// Make codes of keys that have no key word of their own.
constexpr std::uint8_t kCtrlMake = 0x1D;
constexpr std::uint8_t kLeftShiftMake = 0x2A;
constexpr std::uint8_t kAltMake = 0x38;
constexpr std::uint8_t kScrollLockMake = 0x46;  // with Ctrl, Break
// The keypad's keys, and two more of it that share their make codes with
// other keys: enhanced, the slash key's is the keypad's slash, and the
// keypad's star's is PrtSc.
constexpr std::uint8_t kKeypadFirstMake = 0x47;
constexpr std::uint8_t kKeypadLastMake = 0x53;
constexpr std::uint8_t kSlashMake = 0x35;  // the typing block's last key
constexpr std::uint8_t kPrtScMake = 0x37;
// F11 and F12, whose make codes are not their key words' scan codes.
constexpr std::uint8_t kF11Make = 0x57;
// The keys the enhanced keyboard reports with scan code E0h.
constexpr std::uint8_t kKeypadExtraScan = 0xE0;

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

Modifiers ModifiersOf(std::uint32_t keys) {
  return Modifiers{(keys & kShiftHeld) != 0, (keys & (kLeftCtrlHeld | kRightCtrlHeld)) != 0,
                   (keys & (kLeftAltHeld | kRightAltHeld)) != 0};
}

// The words of a key whose words do not depend on the keyboard layout,
// alone and with each modifier; the BIOS looks at Alt first, then Ctrl,
// then Shift.
struct FixedWords {
  std::uint8_t make;
  KeyWord plain;
  KeyWord shift;
  KeyWord ctrl;
  KeyWord alt;
};
constexpr FixedWords kFixedKeys[] = {
    {kEscScan, kEscKey, kEscKey, kEscKey, MakeKeyWord(kEscScan)},
    {kBackspaceScan, MakeKeyWord(kBackspaceScan, 0x08), MakeKeyWord(kBackspaceScan, 0x08),
     MakeKeyWord(kBackspaceScan, 0x7F), MakeKeyWord(kBackspaceScan)},
    {kTabScan, MakeKeyWord(kTabScan, 0x09), kShiftTab, kCtrlTab, kAltTab},
    {kEnterScan, MakeKeyWord(kEnterScan, 0x0D), MakeKeyWord(kEnterScan, 0x0D),
     MakeKeyWord(kEnterScan, 0x0A), MakeKeyWord(kEnterScan)},
    {kSpaceScan, MakeKeyWord(kSpaceScan, ' '), MakeKeyWord(kSpaceScan, ' '),
     MakeKeyWord(kSpaceScan, ' '), MakeKeyWord(kSpaceScan, ' ')},
};
constexpr FixedWords kKeypadEnterWords = {kEnterScan, kKeypadEnter, kKeypadEnter,
                                          MakeKeyWord(kKeypadExtraScan, 0x0A), kAltKeypadEnter};

KeyWord Choose(const FixedWords& words, Modifiers m) {
  return m.alt ? words.alt : m.ctrl ? words.ctrl : m.shift ? words.shift : words.plain;
}

std::uint8_t ScanWith(FunctionKeyScans scans, Modifiers m) {
  return m.alt ? scans.alt : m.ctrl ? scans.ctrl : m.shift ? scans.shift : scans.plain;
}

std::optional<KeyWord> FunctionKey(std::uint8_t make, Modifiers m) {
  if (make >= kF1Scans.plain && make < kF1Scans.plain + kF1ToF10) {
    return MakeKeyWord(static_cast<std::uint8_t>(ScanWith(kF1Scans, m) + make - kF1Scans.plain));
  }
  if (make >= kF11Make && make < kF11Make + kF11ToF12) {
    return MakeKeyWord(static_cast<std::uint8_t>(ScanWith(kF11Scans, m) + make - kF11Make));
  }
  return std::nullopt;
}

const EditingKeyScans* EditingKeyOf(std::uint8_t make) {
  for (const EditingKeyScans& key : kEditingKeys) {
    if (key.plain == make) return &key;
  }
  return nullptr;
}

// The cursor block's own keys: character E0h alone and with Ctrl, 00h with
// Alt; Shift leaves them as they are.
KeyWord CursorBlockKey(const EditingKeyScans& scans, Modifiers m) {
  if (m.alt) return MakeKeyWord(scans.alt);
  if (m.ctrl) return MakeKeyWord(scans.ctrl, kExtraKeyCharacter);
  return MakeKeyWord(scans.plain, kExtraKeyCharacter);
}

std::optional<KeyWord> EnhancedKey(std::uint8_t make, Modifiers m,
                                   std::optional<std::uint8_t> character) {
  if (const EditingKeyScans* scans = EditingKeyOf(make)) return CursorBlockKey(*scans, m);
  if (make == kEnterScan) return Choose(kKeypadEnterWords, m);
  if (make == kSlashMake) {
    // With Ctrl or Alt an extra of the enhanced keyboard, which the wait
    // passes over.
    if (m.alt || m.ctrl || !character) return std::nullopt;
    return MakeKeyWord(kKeypadExtraScan, *character);
  }
  if (make == kPrtScMake && m.ctrl && !m.alt) return kCtrlPrtSc;
  return std::nullopt;  // the right Ctrl and Alt, Num Lock, the Windows keys
}

// With Alt held, the keypad's keys type a character by its number, which
// comes with the release of Alt; with Num Lock on (or Shift with it off)
// they type their character, else they are cursor and editing keys.
std::optional<KeyWord> KeypadKey(std::uint8_t make, Modifiers m,
                                 std::optional<std::uint8_t> character) {
  if (m.alt) return std::nullopt;
  if (character && !m.ctrl) return MakeKeyWord(make, *character);
  if (const EditingKeyScans* scans = EditingKeyOf(make)) {
    return MakeKeyWord(m.ctrl ? scans->ctrl : scans->plain);
  }
  return MakeKeyWord(make);  // the centre key, or minus or plus with Ctrl
}

// A key of the typing block: with Alt, the letter and punctuation keys
// report their own scan code and the top row scan codes of its own; the
// others (and the keys beyond the typing block) report nothing with Alt.
std::optional<KeyWord> TypingKey(std::uint8_t make, Modifiers m,
                                 std::optional<std::uint8_t> character) {
  if (!m.alt) return character ? std::optional(MakeKeyWord(make, *character)) : std::nullopt;
  std::uint8_t topRowEnd = static_cast<std::uint8_t>(kTopRow.firstScan + kTopRow.keys.size());
  if (make >= kTopRow.firstScan && make < topRowEnd) {
    return MakeKeyWord(static_cast<std::uint8_t>(kAltTopRow.firstScan + make - kTopRow.firstScan));
  }
  if (make >= kLetterRows[0].firstScan && make <= kSlashMake && make != kCtrlMake &&
      make != kLeftShiftMake) {
    return MakeKeyWord(make);
  }
  return std::nullopt;
}

// The code page 437 byte of a typed character; control characters are
// their own.
std::optional<std::uint8_t> ByteOf(char16_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  return shared::Cp437ByteOf(character);
}

}  // namespace

std::optional<KeyWord> PcKeyWordOf(const ConsoleKeyEvent& event) {
  if (event.scanCode > 0xFF) return std::nullopt;
  auto make = static_cast<std::uint8_t>(event.scanCode);
  std::optional<std::uint8_t> character;
  if (event.character != 0) character = ByteOf(event.character);
  if (!event.keyDown) {
    if (make == kAltMake && character) return MakeKeyWord(0x00, *character);
    return std::nullopt;
  }
  if (make == 0) return character ? std::optional(MakeKeyWord(0x00, *character)) : std::nullopt;
  if (make == kScrollLockMake) return std::nullopt;
  Modifiers m = ModifiersOf(event.controlKeys);
  // Ctrl with Alt is AltGr where the layout gives a character with it.
  if (m.ctrl && m.alt && event.character >= 0x20 && event.character != 0x7F) {
    return character ? std::optional(MakeKeyWord(make, *character)) : std::nullopt;
  }
  if (event.controlKeys & kEnhancedKey) return EnhancedKey(make, m, character);
  if (std::optional<KeyWord> key = FunctionKey(make, m)) return key;
  for (const FixedWords& words : kFixedKeys) {
    if (words.make == make) return Choose(words, m);
  }
  if (make >= kKeypadFirstMake && make <= kKeypadLastMake) return KeypadKey(make, m, character);
  return TypingKey(make, m, character);
}

}  // namespace doorhop::platform::windows
