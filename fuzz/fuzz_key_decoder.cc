// Decoding any bytes a terminal may send: every step takes at least one
// byte and no more than there are, so a wait for a key always moves on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/host/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop::platform::host;
  static const KeyDecoder decoder({{"\x1b[23~", 0x5400}, {"\x1bOP", 0x3B00}, {"\x7f", 0x0E08}});
  std::span<const std::uint8_t> bytes(data, size);
  while (!bytes.empty()) {
    DecodedKey partial = DecodeKey(bytes, false);
    if (partial.consumed > bytes.size()) std::abort();
    DecodedKey decoded = decoder.Decode(bytes, true);
    if (decoded.consumed == 0 || decoded.consumed > bytes.size()) std::abort();
    bytes = bytes.subspan(decoded.consumed);
  }
  return 0;
}
