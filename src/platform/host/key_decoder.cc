#include "platform/host/key_decoder.h"

#include <algorithm>
#include <string_view>

#include "platform/host/cp437.h"
#include "platform/host/cursor_report.h"

namespace doorhop::platform::host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr KeyWord kShiftTab = 0x0F00;

KeyWord Word(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<KeyWord>(scan << 8 | character);
}

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers ModifiersOf(int parameter, bool alt) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, alt || (bits & 10) != 0, (bits & 4) != 0};
}

// The PC's key word for function key `n`, 1 to 12; the BIOS looks at Alt
// first, then Ctrl, then Shift.
KeyWord FunctionKeyWord(int n, Modifiers m) {
  if (n <= 10) {
    int base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
    return Word(static_cast<std::uint8_t>(base + n - 1));
  }
  int base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
  return Word(static_cast<std::uint8_t>(base + n - 11));
}

std::optional<KeyWord> FunctionKey(int n, Modifiers m) {
  if (n < 1 || n > 12) return std::nullopt;
  return FunctionKeyWord(n, m);
}

// A cursor or editing key of the enhanced keyboard's own block (character
// E0h), by its scan codes alone, with Ctrl and with Alt; Shift leaves it
// as it is.
struct EditingScans {
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};
constexpr EditingScans kUp = {0x48, 0x8D, 0x98};
constexpr EditingScans kDown = {0x50, 0x91, 0xA0};
constexpr EditingScans kRight = {0x4D, 0x74, 0x9D};
constexpr EditingScans kLeft = {0x4B, 0x73, 0x9B};
constexpr EditingScans kHome = {0x47, 0x77, 0x97};
constexpr EditingScans kEnd = {0x4F, 0x75, 0x9F};
constexpr EditingScans kPageUp = {0x49, 0x84, 0x99};
constexpr EditingScans kPageDown = {0x51, 0x76, 0xA1};
constexpr EditingScans kInsert = {0x52, 0x92, 0xA2};
constexpr EditingScans kDelete = {0x53, 0x93, 0xA3};

KeyWord EditingKey(EditingScans scans, Modifiers m) {
  if (m.alt) return Word(scans.alt);
  if (m.ctrl) return Word(scans.ctrl, 0xE0);
  return Word(scans.plain, 0xE0);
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
    case 'A': return EditingKey(kUp, m);
    case 'B': return EditingKey(kDown, m);
    case 'C': return EditingKey(kRight, m);
    case 'D': return EditingKey(kLeft, m);
    case 'H': return EditingKey(kHome, m);
    case 'F': return EditingKey(kEnd, m);
    case 'P': case 'Q': case 'R': case 'S': return FunctionKey(letter - 'P' + 1, m);
    default: return std::nullopt;
  }
}

// The keys after ESC O: the xterm ones; rxvt's Ctrl with the arrows (a to
// d); the VT100's keypad as its terminfo description names the keys F5 to
// F10 (and F0, here F10); the keypad's Enter.
std::optional<KeyWord> Ss3Key(std::uint8_t letter, Modifiers m) {
  switch (letter) {
    case 'a': return EditingKey(kUp, WithCtrl(m));
    case 'b': return EditingKey(kDown, WithCtrl(m));
    case 'c': return EditingKey(kRight, WithCtrl(m));
    case 'd': return EditingKey(kLeft, WithCtrl(m));
    case 't': return FunctionKey(5, m);
    case 'u': return FunctionKey(6, m);
    case 'v': return FunctionKey(7, m);
    case 'l': return FunctionKey(8, m);
    case 'w': return FunctionKey(9, m);
    case 'x': case 'y': return FunctionKey(10, m);
    case 'M': return Word(0xE0, 0x0D);  // the keypad's Enter
    default: return CursorLetter(letter, m);
  }
}

// ESC [ code ~ (and rxvt's ESC [ code $, ^ and @).
std::optional<KeyWord> TildeKey(int code, Modifiers m) {
  switch (code) {
    case 1: case 7: return EditingKey(kHome, m);
    case 4: case 8: return EditingKey(kEnd, m);
    case 2: return EditingKey(kInsert, m);
    case 3: return EditingKey(kDelete, m);
    case 5: return EditingKey(kPageUp, m);
    case 6: return EditingKey(kPageDown, m);
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(code - 10, m);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(code - 11, m);
    case 23: case 24: return FunctionKey(code - 12, m);
    // F13 to F20 of the VT220's keyboard, which rxvt sends for Shift with
    // F3 to F10 (and the Linux console for Shift with F1 to F8).
    case 25: case 26: return FunctionKey(code - 22, WithShift(m));
    case 28: case 29: return FunctionKey(code - 23, WithShift(m));
    case 31: case 32: case 33: case 34: return FunctionKey(code - 24, WithShift(m));
    default: return std::nullopt;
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
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': return CursorLetter(final, m);
    case 'a': return EditingKey(kUp, m);  // rxvt's Shift with the arrows
    case 'b': return EditingKey(kDown, m);
    case 'c': return EditingKey(kRight, m);
    case 'd': return EditingKey(kLeft, m);
    case 'G': return EditingKey(kPageDown, m);  // cons25
    case 'I': return EditingKey(kPageUp, m);
    case 'L': return EditingKey(kInsert, m);
    case 'Z': return kShiftTab;
    default: break;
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
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t kRowStarts[] = {0x10, 0x1E, 0x2C};
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (int row = 0; row < 3; ++row) {
    std::size_t at = kRows[row].find(static_cast<char>(c));
    if (at != std::string_view::npos) return Word(static_cast<std::uint8_t>(kRowStarts[row] + at));
  }
  if (c >= '1' && c <= '9') return Word(static_cast<std::uint8_t>(0x78 + c - '1'));
  if (c == '0') return Word(0x81);
  if (c == '-') return Word(0x82);
  if (c == '=') return Word(0x83);
  static constexpr std::string_view kPunctuation = ";'`\\,./[]";
  static constexpr std::uint8_t kPunctuationScans[] = {0x27, 0x28, 0x29, 0x2B, 0x33,
                                                       0x34, 0x35, 0x1A, 0x1B};
  std::size_t at = kPunctuation.find(static_cast<char>(c));
  if (at != std::string_view::npos) return Word(kPunctuationScans[at]);
  return std::nullopt;
}

std::optional<KeyWord> CharacterKey(std::uint8_t c) {
  switch (c) {
    case 0x7F: return Word(0x0E, 0x08);  // Backspace
    case 0x08: return Word(0x0E, 0x08);
    case 0x09: return Word(0x0F, 0x09);
    case 0x0D: return Word(0x1C, 0x0D);
    case 0x00: return Word(0x03, 0x00);  // Ctrl-@: no character, ignored
    default: return Word(0x00, c);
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
  std::optional<std::uint8_t> byte = Cp437ByteOf(c);
  if (!byte) return {length, std::nullopt};
  return {length, Word(0x00, *byte)};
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
DecodedKey DecodeLinuxFunctionKey(std::span<const std::uint8_t> bytes, bool complete,
                                  Modifiers m) {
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
  int code = p.numbers[0];
  switch (final) {
    case '~': decoded.key = TildeKey(code, m); break;
    case '$': decoded.key = TildeKey(code, WithShift(m)); break;
    case '^': decoded.key = p.count > 0 ? TildeKey(code, WithCtrl(m)) : BareCsiKey(final, m); break;
    case '@':
      decoded.key = p.count > 0 ? TildeKey(code, WithShift(WithCtrl(m))) : BareCsiKey(final, m);
      break;
    case 'Z': decoded.key = kShiftTab; break;
    default: decoded.key = p.count > 0 ? CursorLetter(final, m) : BareCsiKey(final, m); break;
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

DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool complete,
                     bool awaitingCursorReport) {
  std::uint8_t first = bytes[0];
  if (first >= 0x80) return DecodeUtf8(bytes, complete);
  if (first != kEsc) return {1, CharacterKey(first)};
  if (bytes.size() == 1) {
    if (!complete) return {0, std::nullopt};
    return {1, Word(0x01, kEsc)};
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
    if (bytes.size() == 2) return complete ? DecodedKey{1, Word(0x01, kEsc)} : DecodedKey{0, {}};
    if (bytes[2] != '[' && bytes[2] != 'O') return {1, Word(0x01, kEsc)};
    if (CursorReportLength(bytes.subspan(1), awaitingCursorReport)) return {1, Word(0x01, kEsc)};
    DecodedKey decoded = DecodeSequence(bytes.subspan(1), complete, /*alt=*/true);
    if (decoded.consumed == 0) return decoded;
    return {decoded.consumed + 1, decoded.key};
  }
  if (second >= 0x80) return {1, Word(0x01, kEsc)};
  if (second == '\t') return {2, kShiftTab};  // the Linux console's Shift-Tab
  if (second < 0x20 || second == 0x7F) return {2, std::nullopt};  // Alt with a control key
  return {2, AltKey(second)};
}

}  // namespace doorhop::platform::host
