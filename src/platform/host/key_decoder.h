// Turns what a terminal sends for a key press into the key word that a PC
// keyboard would report for the same key.
#ifndef DOORHOP_PLATFORM_HOST_KEY_DECODER_H_
#define DOORHOP_PLATFORM_HOST_KEY_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace doorhop::platform::host {

struct DecodedKey {
  /// Bytes the key took; 0 when the bytes begin a sequence that is not yet
  /// complete (ask again with more bytes, or with `complete` set).
  std::size_t consumed = 0;
  /// The key, or none when the bytes are a key the PC keyboard does not
  /// have, or a sequence this decoder does not know: such bytes are dropped.
  std::optional<KeyWord> key;
};

/// Decodes the key at the start of `bytes` (not empty). Characters come
/// as their code page 437 byte (UTF-8 input; characters without a byte
/// there are dropped); Backspace (7Fh) is the PC's Backspace. ESC alone is
/// the Esc key; ESC and a character is Alt with that key; the xterm, VT220
/// and Linux console sequences give the cursor, editing and function keys
/// with Shift, Ctrl and Alt. With `complete` set, the bytes are all there
/// is: a lone ESC is the Esc key and a cut-off sequence is dropped.
DecodedKey DecodeKey(std::span<const std::uint8_t> bytes, bool complete);

/// The PC's key word for function key `n`, 1 to 12, alone or with a
/// modifier; the BIOS looks at Alt first, then Ctrl, then Shift.
KeyWord FunctionKeyWord(int n, bool shift, bool ctrl, bool alt);

/// A key as the terminal's own description (terminfo) says it is sent.
struct TerminalKey {
  std::string sequence;
  KeyWord key;
};

/// Decodes keys by the terminal's own key sequences first, the longest
/// that matches, and by DecodeKey for everything else.
class KeyDecoder {
 public:
  explicit KeyDecoder(std::vector<TerminalKey> terminalKeys = {});

  /// As DecodeKey.
  DecodedKey Decode(std::span<const std::uint8_t> bytes, bool complete) const;

 private:
  std::vector<TerminalKey> keys;
};

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_KEY_DECODER_H_
