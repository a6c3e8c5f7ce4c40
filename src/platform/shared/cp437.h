// Code page 437, the character set of the DOS text screen: each byte's
// glyph as a Unicode character, and back; and the bytes that show the
// glyphs on a terminal of code page 437.
#ifndef DOORHOP_PLATFORM_SHARED_CP437_H_
#define DOORHOP_PLATFORM_SHARED_CP437_H_

#include <cstdint>
#include <optional>
#include <string>

namespace doorhop::platform::shared {

/// The glyph that the DOS screen shows for `byte`, control bytes included
/// (00h shows as a blank).
char32_t Cp437Glyph(std::uint8_t byte);

/// The byte whose glyph is `character`, for the characters 20h to 7Eh and
/// those of bytes 80h to FFh; none for any other character.
std::optional<std::uint8_t> Cp437ByteOf(char32_t character);

/// What a terminal of code page 437 (a BBS caller's ANSI terminal) shows
/// `byte`'s glyph with, without acting on it: the byte itself, except for
/// the control bytes 01h to 1Fh and 7Fh, which would ring, move the cursor,
/// clear the screen or (ESC) begin a sequence there, and show as the stand-in
/// kCp437ControlStandIn instead; 00h, whose glyph is a blank, is a blank.
std::uint8_t Cp437TerminalByte(std::uint8_t byte);
/// The small square, FEh.
inline constexpr std::uint8_t kCp437ControlStandIn = 0xFE;

/// Appends `character` in UTF-8.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_CP437_H_
