// The parts of ISO 8859, character sets of one byte a character: ASCII in
// 00h to 7Fh, the C1 controls in 80h to 9Fh, and in A0h to FFh each part's
// own letters and signs.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_ISO8859_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_ISO8859_H_

#include <cstdint>
#include <optional>

namespace doorhop::platform::host::terminal {

/// True for the parts there are: 1 to 16 but 12, which was never published.
bool IsIso8859Part(int part);

/// The character `byte` stands for in ISO 8859 part `part`, for the graphic
/// bytes 20h to 7Eh and A0h to FFh; none for the controls (00h to 1Fh, 7Fh
/// to 9Fh) and for the bytes the part leaves unassigned.
/// REQUIRES: IsIso8859Part(part).
std::optional<char32_t> Iso8859Character(int part, std::uint8_t byte);

/// The byte that stands for `character` in part `part`; none when the part
/// has no graphic byte for it. REQUIRES: IsIso8859Part(part).
std::optional<std::uint8_t> Iso8859ByteOf(int part, char32_t character);

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_ISO8859_H_
