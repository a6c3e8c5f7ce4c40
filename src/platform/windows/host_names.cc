/*
 * Converts names between Windows's UTF-16 and code page 437 bytes, and text to UTF-8. A unit
 * without a byte becomes an escape of five bytes, which WindowsNameOf turns back into the unit.
 */
#include "platform/windows/host_names.h"

#include <cstdint>
#include <optional>

#include "platform/shared/cp437.h"

namespace doorhop::platform::windows {
namespace {

// Windows allows no "?" in a file name, so one in the bytes of a real name starts an escape.
constexpr char kEscape = '?';
constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DosBytesOf(std::wstring_view name) {
  std::string bytes;
  for (wchar_t unit : name) {
    std::optional<std::uint8_t> byte = shared::Cp437ByteOf(static_cast<char32_t>(unit));
    if (byte) {
      bytes.push_back(static_cast<char>(*byte));
      continue;
    }
    bytes.push_back(kEscape);
    // Highest digit first: U+20AC becomes "?20AC".
    for (int shift = 12; shift >= 0; shift -= 4) {
      bytes.push_back(kHexDigits[(static_cast<unsigned>(unit) >> shift) & 0xF]);
    }
  }
  return bytes;
}

std::wstring WindowsNameOf(std::string_view bytes) {
  std::wstring name;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Four more bytes must follow. Without them, or when one is no upper-case hex digit, the "?"
    // is converted like any other byte.
    if (bytes[i] == kEscape && i + 4 < bytes.size()) {
      unsigned unit = 0;
      bool hex = true;
      for (std::size_t k = 1; k <= 4 && hex; ++k) {
        int digit = HexValue(bytes[i + k]);
        hex = digit >= 0;
        // A digit of -1 spoils `unit`, but `hex` is then false and the value is not used.
        unit = unit << 4 | static_cast<unsigned>(digit);
      }
      if (hex) {
        name.push_back(static_cast<wchar_t>(unit));
        i += 4;
        continue;
      }
    }
    name.push_back(static_cast<wchar_t>(shared::Cp437Glyph(static_cast<std::uint8_t>(bytes[i]))));
  }
  return name;
}

std::string Utf8Of(std::wstring_view text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Joins a surrogate pair and steps over its second half: D83D DE00 gives U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
    }
    shared::AppendUtf8(utf8, c);
  }
  return utf8;
}

}  // namespace doorhop::platform::windows
