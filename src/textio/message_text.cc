/*
 * Builds message texts: Joined copies pieces into one string, and Decimal turns a number into
 * digits.
 */
#include "textio/message_text.h"

#include <limits>

namespace doorhop::textio {

std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  std::string text;
  // The full length is reserved first, so no append has to reallocate.
  text.reserve(length);
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

BoundedText<20> Decimal(std::size_t value) {
  static_assert(std::numeric_limits<std::size_t>::digits10 + 1 <= 20, "a size_t in 20 digits");
  char digits[20];
  std::size_t start = sizeof digits;
  // Fills from the back, last digit first: 45 puts '5' at index 19 and '4' at 18. The test comes
  // last so that 0 still gives one digit.
  do {
    digits[--start] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return BoundedText<20>(std::string_view(digits + start, sizeof digits - start));
}

}  // namespace doorhop::textio
