// Code page 437 on a terminal of another character set
// (platform/host/terminal/character_set.h): the bytes that show each glyph there,
// and the code page 437 byte of each character the terminal sends.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_TERMINAL_GLYPHS_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_TERMINAL_GLYPHS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/terminal/character_set.h"

namespace doorhop::platform::host::terminal {

/// What a terminal of `characters` shows `byte`'s code page 437 glyph with
/// (platform/shared/cp437.h), appended to `out`. Never a control, so that
/// nothing printed can act on the terminal:
/// - UTF-8: the glyph's Unicode character;
/// - code page 437: the byte, or a stand-in for its control bytes
///   (Cp437TerminalByte);
/// - ISO 8859 and ASCII: the glyph's own byte there, where the character
///   set has the glyph (00h, whose glyph is a blank, is a blank), and `?`
///   for every other. No byte from 80h to 9Fh, the C1 controls of ISO 8859
///   (9Bh is CSI), is ever sent.
void AppendTerminalGlyph(std::string& out, std::uint8_t byte, CharacterSet characters);

/// The code page 437 byte of the character that a terminal of `characters`,
/// a set of one byte a character (not UTF-8), sends as `byte`, 80h to FFh;
/// none when the byte is no character there (the C1 controls of ISO 8859,
/// every byte in ASCII) or code page 437 lacks it.
std::optional<std::uint8_t> Cp437ByteOfTyped(std::uint8_t byte, CharacterSet characters);

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_TERMINAL_GLYPHS_H_
