/*
 * Maps code page 437 bytes to what a terminal of a given character set shows, and typed bytes back
 * to code page 437. For ISO 8859 both directions go through the Unicode character; no state is
 * kept.
 */
#include "platform/host/terminal/terminal_glyphs.h"

#include "platform/host/terminal/iso8859.h"
#include "platform/shared/cp437.h"

namespace doorhop::platform::host::terminal {

void AppendTerminalGlyph(std::string& out, std::uint8_t byte, CharacterSet characters) {
  switch (characters.kind) {
    case CharacterSet::Kind::kUtf8:
      shared::AppendUtf8(out, shared::Cp437Glyph(byte));
      return;
    case CharacterSet::Kind::kCp437:
      out += static_cast<char>(shared::Cp437TerminalByte(byte));
      return;
    case CharacterSet::Kind::kIso8859:
    case CharacterSet::Kind::kAscii:
      break;
  }
  char32_t glyph = shared::Cp437Glyph(byte);
  std::optional<std::uint8_t> shown;
  // The glyph is tested, not the byte: 14h is a control byte, yet its pilcrow passes on to the ISO
  // 8859 lookup and is B6h in Latin-1.
  if (glyph >= 0x20 && glyph < 0x7F) {
    shown = static_cast<std::uint8_t>(glyph);
  } else if (characters.kind == CharacterSet::Kind::kIso8859) {
    shown = Iso8859ByteOf(characters.iso8859Part, glyph);
  }
  out += static_cast<char>(shown.value_or('?'));
}

std::optional<std::uint8_t> Cp437ByteOfTyped(std::uint8_t byte, CharacterSet characters) {
  switch (characters.kind) {
    case CharacterSet::Kind::kCp437:
      return byte;
    case CharacterSet::Kind::kIso8859:
      if (std::optional<char32_t> c = Iso8859Character(characters.iso8859Part, byte)) {
        // E1h from ISO 8859-7 is alpha and gives E0h; a character that code page 437 lacks gives
        // none here.
        return shared::Cp437ByteOf(*c);
      }
      return std::nullopt;
    case CharacterSet::Kind::kUtf8:
    case CharacterSet::Kind::kAscii:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace doorhop::platform::host::terminal
