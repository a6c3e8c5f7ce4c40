// Code page 437, the character set of the DOS text screen: each byte's
// glyph as a Unicode character, and back.
#ifndef DOORHOP_PLATFORM_HOST_CP437_H_
#define DOORHOP_PLATFORM_HOST_CP437_H_

#include <cstdint>
#include <optional>
#include <string>

namespace doorhop::platform::host {

/// The glyph that the DOS screen shows for `byte`, control bytes included
/// (00h shows as a blank).
char32_t Cp437Glyph(std::uint8_t byte);

/// The byte whose glyph is `character`, for the characters 20h to 7Eh and
/// those of bytes 80h to FFh; none for any other character.
std::optional<std::uint8_t> Cp437ByteOf(char32_t character);

/// Appends `character` in UTF-8.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_CP437_H_
