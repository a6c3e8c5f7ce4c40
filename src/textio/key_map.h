// Which keys end the wait for a key, and with which byte.
#ifndef DOORHOP_TEXTIO_KEY_MAP_H_
#define DOORHOP_TEXTIO_KEY_MAP_H_

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace doorhop::textio {

/// The byte a key gives: its character; 00h for Ctrl-Break, the function
/// keys F1 to F12 alone or with Shift, Ctrl or Alt, Alt with a letter, a
/// digit, minus or equals, Shift-Tab, the cursor and editing keys (and Ctrl
/// with Home, End, Page Up, Page Down, left and right), and Ctrl-PrtSc; no
/// byte (the key is ignored) for every other key without a character. With
/// an enhanced keyboard, the characters E0h and F0h with a scan code mark
/// the extra keys and are treated as keys without a character.
std::optional<std::uint8_t> KeyByte(platform::KeyWord key, bool enhanced);

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_KEY_MAP_H_
