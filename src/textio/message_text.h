// The texts of the program's messages, made only when a message is made:
// pieces joined in one block, and numbers in decimal.
#ifndef DOORHOP_TEXTIO_MESSAGE_TEXT_H_
#define DOORHOP_TEXTIO_MESSAGE_TEXT_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "textio/bounded_text.h"

namespace doorhop::textio {

/// The pieces one after the other.
std::string Joined(std::initializer_list<std::string_view> pieces);

/// `value` in decimal digits, with no sign and no leading zero ("0" for 0).
BoundedText<20> Decimal(std::size_t value);

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_MESSAGE_TEXT_H_
