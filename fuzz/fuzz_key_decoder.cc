// Decoding any bytes a terminal of any character set may send: every
// step takes at least one byte and no more than there are, so a wait for a
// key always moves on; and a key decided before the bytes are complete is
// the key they decode as once they are, so the moment bytes arrive never
// changes a key; and a cursor report is never a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/host/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop::platform::host::terminal;
  const CharacterSet sets[] = {CharacterSet::kUtf8, CharacterSet::kCp437, CharacterSet::Iso8859(1),
                               CharacterSet::Iso8859(8), CharacterSet::kAscii};
  for (int run = 0; run < 2 * static_cast<int>(std::size(sets)); ++run) {
    bool awaitingCursorReport = (run & 1) != 0;
    CharacterSet characters = sets[run / 2];
    std::span<const std::uint8_t> bytes(data, size);
    while (!bytes.empty()) {
      DecodedKey partial = DecodeKey(bytes, false, characters, awaitingCursorReport);
      DecodedKey decoded = DecodeKey(bytes, true, characters, awaitingCursorReport);
      if (decoded.consumed == 0 || decoded.consumed > bytes.size()) std::abort();
      if (partial.consumed != 0 &&
          (partial.consumed != decoded.consumed || partial.key != decoded.key ||
           partial.cursorReport != decoded.cursorReport)) {
        std::abort();
      }
      if (decoded.cursorReport && decoded.key) std::abort();  // a report is never a key
      bytes = bytes.subspan(decoded.consumed);
    }
  }
  return 0;
}
