// Text whose length has a bound, held in place: no heap block, and none
// of std::string's growth, for the texts the program builds to a known
// size (a completed path, a number).
#ifndef DOORHOP_TEXTIO_BOUNDED_TEXT_H_
#define DOORHOP_TEXTIO_BOUNDED_TEXT_H_

#include <cstddef>
#include <string_view>

namespace doorhop::textio {

template <std::size_t kCapacity>
class BoundedText {
 public:
  BoundedText() = default;
  /// REQUIRES: text.size() <= kCapacity.
  explicit BoundedText(std::string_view text) : length(text.size()) {
    text.copy(bytes, text.size());
  }
  // Only the bytes in use are copied.
  BoundedText(const BoundedText& other) : BoundedText(other.view()) {}
  BoundedText& operator=(const BoundedText& other) {
    length = other.length;
    other.view().copy(bytes, length);
    return *this;
  }

  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  const char* data() const { return bytes; }
  char operator[](std::size_t i) const { return bytes[i]; }
  std::string_view view() const { return {bytes, length}; }
  operator std::string_view() const { return view(); }

  friend bool operator==(const BoundedText& text, std::string_view other) {
    return text.view() == other;
  }

 private:
  std::size_t length = 0;
  char bytes[kCapacity];
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_BOUNDED_TEXT_H_
