#include "platform/host/key_decoder.h"

#include <string_view>

#include "platform/host/cp437.h"

namespace doorhop::platform::host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

KeyWord Word(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<KeyWord>(scan << 8 | character);
}

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
Modifiers ModifiersOf(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

std::optional<KeyWord> FunctionKey(int n, Modifiers m) {
  if (n < 1 || n > 12) return std::nullopt;
  return FunctionKeyWord(n, m.shift, m.ctrl, m.alt);
}

// A cursor or editing key of the enhanced keyboard's own block (character
// E0h), by its scan codes alone, with Ctrl and with Alt.
struct EditingScans {
  std::uint8_t plain;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

std::optional<KeyWord> EditingKey(EditingScans scans, Modifiers m) {
  if (m.alt) return Word(scans.alt);
  if (m.ctrl) return Word(scans.ctrl, 0xE0);
  return Word(scans.plain, 0xE0);
}

std::optional<KeyWord> CursorLetter(std::uint8_t letter, Modifiers m) {
  switch (letter) {
    case 'A': return EditingKey({0x48, 0x8D, 0x98}, m);  // Up
    case 'B': return EditingKey({0x50, 0x91, 0xA0}, m);  // Down
    case 'C': return EditingKey({0x4D, 0x74, 0x9D}, m);  // Right
    case 'D': return EditingKey({0x4B, 0x73, 0x9B}, m);  // Left
    case 'H': return EditingKey({0x47, 0x77, 0x97}, m);  // Home
    case 'F': return EditingKey({0x4F, 0x75, 0x9F}, m);  // End
    case 'P': case 'Q': case 'R': case 'S': return FunctionKey(letter - 'P' + 1, m);
    default: return std::nullopt;
  }
}

std::optional<KeyWord> TildeKey(int code, Modifiers m) {
  switch (code) {
    case 1: case 7: return EditingKey({0x47, 0x77, 0x97}, m);  // Home
    case 4: case 8: return EditingKey({0x4F, 0x75, 0x9F}, m);  // End
    case 2: return EditingKey({0x52, 0x92, 0xA2}, m);          // Insert
    case 3: return EditingKey({0x53, 0x93, 0xA3}, m);          // Delete
    case 5: return EditingKey({0x49, 0x84, 0x99}, m);          // Page Up
    case 6: return EditingKey({0x51, 0x76, 0xA1}, m);          // Page Down
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(code - 10, m);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(code - 11, m);
    case 23: case 24: return FunctionKey(code - 12, m);
    default: return std::nullopt;
  }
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

// ESC [ parameters final: the parameters' first two numbers.
DecodedKey DecodeCsi(std::span<const std::uint8_t> bytes, bool complete) {
  std::size_t i = 2;
  if (i < bytes.size() && bytes[i] == '[') {  // Linux console F1 to F5: ESC [ [ A
    if (i + 1 >= bytes.size()) return {complete ? bytes.size() : 0, std::nullopt};
    std::uint8_t letter = bytes[i + 1];
    if (letter >= 'A' && letter <= 'E') return {i + 2, FunctionKey(letter - 'A' + 1, {})};
    return {i + 2, std::nullopt};
  }
  int numbers[2] = {0, 0};
  int count = 0;
  for (; i < bytes.size(); ++i) {
    std::uint8_t b = bytes[i];
    if (b >= '0' && b <= '9') {
      if (count < 2 && numbers[count] < 1000) numbers[count] = numbers[count] * 10 + (b - '0');
    } else if (b == ';') {
      ++count;
    } else if (b >= 0x20 && b <= 0x3F) {
      // other parameter and intermediate bytes: part of a sequence we drop
    } else if (b >= 0x40 && b <= 0x7E) {
      Modifiers m = ModifiersOf(numbers[1]);
      std::optional<KeyWord> key;
      if (b == '~') {
        key = TildeKey(numbers[0], m);
      } else if (b == 'Z') {
        key = Word(0x0F);  // Shift-Tab
      } else {
        key = CursorLetter(b, m);
      }
      return {i + 1, key};
    } else {
      return {i, std::nullopt};  // not a sequence after all
    }
  }
  return {complete ? bytes.size() : 0, std::nullopt};
}

}  // namespace

KeyWord FunctionKeyWord(int n, bool shift, bool ctrl, bool alt) {
  if (n <= 10) {
    int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return Word(static_cast<std::uint8_t>(base + n - 1));
  }
  int base = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
  return Word(static_cast<std::uint8_t>(base + n - 11));
}

DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool complete) {
  std::uint8_t first = bytes[0];
  if (first >= 0x80) return DecodeUtf8(bytes, complete);
  if (first != kEsc) return {1, CharacterKey(first)};
  if (bytes.size() == 1) {
    if (!complete) return {0, std::nullopt};
    return {1, Word(0x01, kEsc)};
  }
  std::uint8_t second = bytes[1];
  if (second == '[') return DecodeCsi(bytes, complete);
  if (second == 'O') {
    if (bytes.size() == 2) {
      return complete ? DecodedKey{2, AltKey('o')} : DecodedKey{0, std::nullopt};
    }
    return {3, CursorLetter(bytes[2], {})};
  }
  // ESC before another ESC or a non-ASCII character is the Esc key itself.
  if (second == kEsc || second >= 0x80) return {1, Word(0x01, kEsc)};
  if (second < 0x20 || second == 0x7F) return {2, std::nullopt};  // Alt with a control key
  return {2, AltKey(second)};
}

KeyDecoder::KeyDecoder(std::vector<TerminalKey> terminalKeys) : keys(std::move(terminalKeys)) {
  std::erase_if(keys, [](const TerminalKey& key) { return key.sequence.empty(); });
}

DecodedKey KeyDecoder::Decode(std::span<const std::uint8_t> bytes, bool complete) const {
  std::string_view sent(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const TerminalKey* longest = nullptr;
  bool mayGrow = false;
  for (const TerminalKey& key : keys) {
    if (sent.substr(0, key.sequence.size()) == key.sequence) {
      if (longest == nullptr || key.sequence.size() > longest->sequence.size()) longest = &key;
    } else if (key.sequence.size() > sent.size() && key.sequence.compare(0, sent.size(), sent) == 0) {
      mayGrow = true;
    }
  }
  if (mayGrow && !complete) return {0, std::nullopt};
  if (longest != nullptr) return {longest->sequence.size(), longest->key};
  return DecodeKey(bytes, complete);
}

}  // namespace doorhop::platform::host
