#include "platform/host/terminal/key_decoder.h"

#include <algorithm>
#include <string_view>

#include "platform/host/terminal/cursor_report.h"
#include "platform/host/terminal/terminal_glyphs.h"
#include "platform/pc_key_words.h"
#include "platform/shared/cp437.h"

namespace doorhop::platform::host::terminal {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter is 1 + the sum of these bits. The PC has no
// Meta key: Meta counts as Alt.
constexpr int kXtermShiftBit = 1;
constexpr int kXtermAltBit = 2;
constexpr int kXtermCtrlBit = 4;
constexpr int kXtermMetaBit = 8;

Modifiers ModifiersOf(int parameter, bool alt) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & kXtermShiftBit) != 0,
                   alt || (bits & (kXtermAltBit | kXtermMetaBit)) != 0,
                   (bits & kXtermCtrlBit) != 0};
}

std::uint8_t ScanWith(FunctionKeyScans scans, Modifiers m) {
  return m.alt ? scans.alt : m.ctrl ? scans.ctrl : m.shift ? scans.shift : scans.plain;
}

// The PC's key word for function key `n`, 1 to 12.
std::optional<KeyWord> FunctionKey(int n, Modifiers m) {
  if (n < 1 || n > kF1ToF10 + kF11ToF12) return std::nullopt;
  if (n <= kF1ToF10) return MakeKeyWord(static_cast<std::uint8_t>(ScanWith(kF1Scans, m) + n - 1));
  return MakeKeyWord(static_cast<std::uint8_t>(ScanWith(kF11Scans, m) + n - 1 - kF1ToF10));
}

// A cursor or editing key, with Ctrl and with Alt; Shift leaves it as it is.
KeyWord EditingKey(EditingKeyScans scans, Modifiers m) {
  if (m.alt) return MakeKeyWord(scans.alt);
  if (m.ctrl) return MakeKeyWord(scans.ctrl, kExtraKeyCharacter);
  return MakeKeyWord(scans.plain, kExtraKeyCharacter);
}

Modifiers WithShift(Modifiers m) {
  m.shift = true;
  return m;
}

Modifiers WithCtrl(Modifiers m) {
  m.ctrl = true;
  return m;
}

// The letters that end the cursor keys and F1 to F4 in the xterm forms,
// ESC [ 1 ; m A and ESC O A.
std::optional<KeyWord> CursorLetter(std::uint8_t letter, Modifiers m) {
  switch (letter) {
    case 'A':
      return EditingKey(kUpKey, m);
    case 'B':
      return EditingKey(kDownKey, m);
    case 'C':
      return EditingKey(kRightKey, m);
    case 'D':
      return EditingKey(kLeftKey, m);
    case 'H':
      return EditingKey(kHomeKey, m);
    case 'F':
      return EditingKey(kEndKey, m);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(letter - 'P' + 1, m);
    default:
      return std::nullopt;
  }
}

// The keys after ESC O: the xterm ones; rxvt's Ctrl with the arrows (a to
// d); the VT100's keypad as its terminfo description names the keys F5 to
// F10 (and F0, here F10); the keypad's Enter.
std::optional<KeyWord> Ss3Key(std::uint8_t letter, Modifiers m) {
  switch (letter) {
    case 'a':
      return EditingKey(kUpKey, WithCtrl(m));
    case 'b':
      return EditingKey(kDownKey, WithCtrl(m));
    case 'c':
      return EditingKey(kRightKey, WithCtrl(m));
    case 'd':
      return EditingKey(kLeftKey, WithCtrl(m));
    case 't':
      return FunctionKey(5, m);
    case 'u':
      return FunctionKey(6, m);
    case 'v':
      return FunctionKey(7, m);
    case 'l':
      return FunctionKey(8, m);
    case 'w':
      return FunctionKey(9, m);
    case 'x':
    case 'y':
      return FunctionKey(10, m);
    case 'M':
      return kKeypadEnter;
    default:
      return CursorLetter(letter, m);
  }
}

// ESC [ code ~ (and rxvt's ESC [ code $, ^ and @).
std::optional<KeyWord> TildeKey(int code, Modifiers m) {
  switch (code) {
    case 1:
    case 7:
      return EditingKey(kHomeKey, m);
    case 4:
    case 8:
      return EditingKey(kEndKey, m);
    case 2:
      return EditingKey(kInsertKey, m);
    case 3:
      return EditingKey(kDeleteKey, m);
    case 5:
      return EditingKey(kPageUpKey, m);
    case 6:
      return EditingKey(kPageDownKey, m);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(code - 10, m);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(code - 11, m);
    case 23:
    case 24:
      return FunctionKey(code - 12, m);
    // F13 to F20 of the VT220's keyboard, which rxvt sends for Shift with
    // F3 to F10 (and the Linux console for Shift with F1 to F8).
    case 25:
    case 26:
      return FunctionKey(code - 22, WithShift(m));
    case 28:
    case 29:
      return FunctionKey(code - 23, WithShift(m));
    case 31:
    case 32:
    case 33:
    case 34:
      return FunctionKey(code - 24, WithShift(m));
    default:
      return std::nullopt;
  }
}

// FreeBSD's console (cons25) sends its 48 function keys as ESC [ and one
// of these, with no parameters: F1 to F12, then with Shift, with Ctrl, and
// with Ctrl and Shift.
constexpr std::string_view kConsoleFunctionFinals =
    "MNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@[\\]^_`{";

// ESC [ and a final byte with no parameters.
std::optional<KeyWord> BareCsiKey(std::uint8_t final, Modifiers m) {
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
      return CursorLetter(final, m);
    case 'a':
      return EditingKey(kUpKey, m);  // rxvt's Shift with the arrows
    case 'b':
      return EditingKey(kDownKey, m);
    case 'c':
      return EditingKey(kRightKey, m);
    case 'd':
      return EditingKey(kLeftKey, m);
    case 'G':
      return EditingKey(kPageDownKey, m);  // cons25
    case 'I':
      return EditingKey(kPageUpKey, m);
    case 'L':
      return EditingKey(kInsertKey, m);
    case 'Z':
      return kShiftTab;
    default:
      break;
  }
  std::size_t at = kConsoleFunctionFinals.find(static_cast<char>(final));
  if (at == std::string_view::npos) return std::nullopt;
  int group = static_cast<int>(at / 12);
  m.shift = m.shift || group == 1 || group == 3;
  m.ctrl = m.ctrl || group >= 2;
  return FunctionKey(static_cast<int>(at % 12) + 1, m);
}

// Alt with a character key.
std::optional<KeyWord> AltKey(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (const KeyRow& row : kLetterRows) {
    std::size_t at = row.keys.find(static_cast<char>(c));
    if (at != std::string_view::npos) {
      return MakeKeyWord(static_cast<std::uint8_t>(row.firstScan + at));
    }
  }
  std::size_t at = kAltTopRow.keys.find(static_cast<char>(c));
  if (at != std::string_view::npos) {
    return MakeKeyWord(static_cast<std::uint8_t>(kAltTopRow.firstScan + at));
  }
  at = kPunctuationKeys.find(static_cast<char>(c));
  if (at != std::string_view::npos) return MakeKeyWord(kPunctuationScans[at]);
  return std::nullopt;
}

std::optional<KeyWord> CharacterKey(std::uint8_t c) {
  switch (c) {
    case 0x7F:
      return MakeKeyWord(kBackspaceScan, 0x08);  // Backspace
    case 0x08:
      return MakeKeyWord(kBackspaceScan, 0x08);
    case 0x09:
      return MakeKeyWord(kTabScan, 0x09);
    case 0x0D:
      return MakeKeyWord(kEnterScan, 0x0D);
    case 0x00:
      return MakeKeyWord(kTwoScan, 0x00);  // Ctrl-@: no character, ignored
    default:
      return MakeKeyWord(0x00, c);
  }
}

DecodedKey DecodeUtf8(std::span<const std::uint8_t> bytes, bool complete) {
  std::uint8_t lead = bytes[0];
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || lead >= 0xF8) return {1, std::nullopt};
  if (bytes.size() < length) return {complete ? bytes.size() : 0, std::nullopt};
  char32_t c = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return {i, std::nullopt};
    c = (c << 6) | (bytes[i] & 0x3F);
  }
  std::optional<std::uint8_t> byte = shared::Cp437ByteOf(c);
  if (!byte) return {length, std::nullopt};
  return {length, MakeKeyWord(0x00, *byte)};
}

// The parameters of a sequence: its first two numbers, how many numbers
// it has (none without parameter bytes), and whether it holds anything but
// digits and semicolons (a private marker, sub-parameters, intermediate
// bytes), which no key here has.
struct Parameters {
  int numbers[2] = {0, 0};
  int count = 0;
  bool odd = false;
};

constexpr bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Reads parameter bytes from `*at` up to the first byte that is not one.
Parameters ReadParameters(std::span<const std::uint8_t> bytes, std::size_t* at) {
  Parameters p;
  int index = 0;
  bool any = false;
  for (; *at < bytes.size(); ++*at) {
    std::uint8_t b = bytes[*at];
    if (b >= '0' && b <= '9') {
      any = true;
      int& number = p.numbers[std::min(index, 1)];
      if (index < 2 && number < 1000) number = number * 10 + (b - '0');
    } else if (b == ';') {
      any = true;
      index = std::min(index + 1, 2);
    } else if ((b >= 0x3A && b <= 0x3F) || (b >= 0x20 && b <= 0x2F && b != '$')) {
      p.odd = true;
    } else {
      break;
    }
  }
  p.count = any ? index + 1 : 0;
  return p;
}

// ESC [ [ A to E: the Linux console's F1 to F5. ESC [ [ and anything else
// is cons25's function key, and what follows is a key of its own.
DecodedKey DecodeLinuxFunctionKey(std::span<const std::uint8_t> bytes, bool complete, Modifiers m) {
  if (bytes.size() < 4) {
    return complete ? DecodedKey{3, BareCsiKey('[', m)} : DecodedKey{0, std::nullopt};
  }
  std::uint8_t letter = bytes[3];
  if (letter >= 'A' && letter <= 'E') return {4, FunctionKey(letter - 'A' + 1, m)};
  return {3, BareCsiKey('[', m)};
}

// ESC [ parameters final.
DecodedKey DecodeCsi(std::span<const std::uint8_t> bytes, bool complete, bool alt) {
  if (bytes.size() > 2 && bytes[2] == '[') {
    return DecodeLinuxFunctionKey(bytes, complete, ModifiersOf(1, alt));
  }
  std::size_t at = 2;
  Parameters p = ReadParameters(bytes, &at);
  if (at == bytes.size()) return {complete ? bytes.size() : 0, std::nullopt};
  std::uint8_t final = bytes[at];
  // rxvt ends its Shift keys with "$", an intermediate byte elsewhere.
  if (!IsFinal(final) && final != '$') return {at, std::nullopt};  // not a sequence after all
  DecodedKey decoded{at + 1, std::nullopt};
  if (p.odd || p.count > 2) return decoded;
  Modifiers m = ModifiersOf(p.count == 2 ? p.numbers[1] : 1, alt);
  if (p.count == 0) {
    decoded.key = BareCsiKey(final, m);
    return decoded;
  }
  int code = p.numbers[0];
  switch (final) {
    case '~':
      decoded.key = TildeKey(code, m);
      break;
    case '$':
      decoded.key = TildeKey(code, WithShift(m));
      break;
    case '^':
      decoded.key = TildeKey(code, WithCtrl(m));
      break;
    case '@':
      decoded.key = TildeKey(code, WithShift(WithCtrl(m)));
      break;
    case 'Z':
      decoded.key = kShiftTab;
      break;
    default:
      decoded.key = CursorLetter(final, m);
      break;
  }
  return decoded;
}

// ESC O final, or ESC O parameters final (Konsole's ESC O 2 P, GNOME's
// ESC O 1 ; 2 P). ESC O alone is Alt with O.
DecodedKey DecodeSs3(std::span<const std::uint8_t> bytes, bool complete, bool alt) {
  if (bytes.size() == 2) {
    return complete ? DecodedKey{2, AltKey('o')} : DecodedKey{0, std::nullopt};
  }
  std::size_t at = 2;
  Parameters p = ReadParameters(bytes, &at);
  if (at == bytes.size()) return {complete ? bytes.size() : 0, std::nullopt};
  std::uint8_t final = bytes[at];
  if (!IsFinal(final)) return at == 2 ? DecodedKey{2, AltKey('o')} : DecodedKey{at, std::nullopt};
  if (p.odd || p.count > 2) return {at + 1, std::nullopt};
  return {at + 1, Ss3Key(final, ModifiersOf(p.numbers[p.count == 2 ? 1 : 0], alt))};
}

// A sequence: ESC [ or ESC O and the rest.
DecodedKey DecodeSequence(std::span<const std::uint8_t> bytes, bool complete, bool alt) {
  return bytes[1] == '[' ? DecodeCsi(bytes, complete, alt) : DecodeSs3(bytes, complete, alt);
}

// The length of the cursor report that `bytes` begin with, or 0.
std::size_t CursorReportLength(std::span<const std::uint8_t> bytes, bool awaited) {
  std::string_view sent(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<CursorReport> report = ReadCursorReport(sent);
  return report && (report->row != 1 || awaited) ? report->length : 0;
}

}  // namespace

DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool complete, CharacterSet characters,
                     bool awaitingCursorReport) {
  std::uint8_t first = bytes[0];
  if (first >= 0x80) {
    if (characters == CharacterSet::kUtf8) return DecodeUtf8(bytes, complete);
    std::optional<std::uint8_t> byte = Cp437ByteOfTyped(first, characters);
    if (!byte) return {1, std::nullopt};
    return {1, MakeKeyWord(0x00, *byte)};
  }
  if (first != kEsc) return {1, CharacterKey(first)};
  if (bytes.size() == 1) {
    if (!complete) return {0, std::nullopt};
    return {1, kEscKey};
  }
  std::uint8_t second = bytes[1];
  if (std::size_t length = CursorReportLength(bytes, awaitingCursorReport)) {
    return {length, std::nullopt, /*cursorReport=*/true};
  }
  if (second == '[' || second == 'O') return DecodeSequence(bytes, complete, /*alt=*/false);
  if (second == kEsc) {
    // ESC before a whole sequence is Alt with that key, as iTerm2 and
    // xterm (when Meta sends Escape) send it; before anything else it is
    // the Esc key itself.
    if (bytes.size() == 2) return complete ? DecodedKey{1, kEscKey} : DecodedKey{0, {}};
    if (bytes[2] != '[' && bytes[2] != 'O') return {1, kEscKey};
    if (CursorReportLength(bytes.subspan(1), awaitingCursorReport)) return {1, kEscKey};
    DecodedKey decoded = DecodeSequence(bytes.subspan(1), complete, /*alt=*/true);
    if (decoded.consumed == 0) return decoded;
    return {decoded.consumed + 1, decoded.key};
  }
  if (second >= 0x80) return {1, kEscKey};
  if (second == '\t') return {2, kShiftTab};                      // the Linux console's Shift-Tab
  if (second < 0x20 || second == 0x7F) return {2, std::nullopt};  // Alt with a control key
  return {2, AltKey(second)};
}

}  // namespace doorhop::platform::host::terminal
