// Turns what a terminal sends for a key press into the key word that a PC
// keyboard would report for the same key. The decoder knows the sequences
// of the common terminals by its own tables and reads no terminal
// description: what a caller's terminal sends is all it goes by.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_KEY_DECODER_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_KEY_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/host/terminal/character_set.h"
#include "platform/keyboard.h"

namespace doorhop::platform::host::terminal {

struct DecodedKey {
  /// Bytes the key took; 0 when the bytes begin a sequence that is not yet
  /// complete (ask again with more bytes, or with `complete` set).
  std::size_t consumed = 0;
  /// The key, or none when the bytes are a key the PC keyboard does not
  /// have, or a sequence this decoder does not know: such bytes are dropped.
  std::optional<KeyWord> key;
  /// The bytes are the terminal's answer to the cursor query, never a key.
  bool cursorReport = false;
};

/// Decodes the key at the start of `bytes` (not empty), as a terminal of
/// `characters` sends it. Characters come as their code page 437 byte: from
/// UTF-8, where characters without a byte there are dropped; from the other
/// character sets byte by byte, each from 80h up as Cp437ByteOfTyped
/// (platform/host/terminal/terminal_glyphs.h) takes it, dropped where that
/// gives none. Backspace (7Fh or 08h) is the PC's Backspace. ESC alone is the Esc
/// key; ESC and a character is Alt with that key, ESC before a cursor or
/// function key's sequence is Alt with that key. The cursor, editing and
/// function keys, with Shift, Ctrl and Alt, come in the forms of xterm and
/// the terminals that follow it (VTE, Konsole, tmux, screen, PuTTY), the
/// VT100 and VT220, rxvt, and the Linux and FreeBSD consoles. A key decided
/// before `complete` is set stays the same key when it is: with `complete`
/// set, the bytes are all there is, a lone ESC is the Esc key and a cut-off
/// sequence is dropped.
///
/// ESC [ row ; column R is a cursor report, except that xterm sends F3 with
/// Shift, Ctrl or Alt as ESC [ 1 ; m R: with row 1 it is a report only
/// while `awaitingCursorReport`.
DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool complete, CharacterSet characters,
                     bool awaitingCursorReport = false);

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_KEY_DECODER_H_
