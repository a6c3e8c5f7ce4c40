/*
 * Checks Decimal from zero up to the largest size_t, and Joined with mixed, empty and no pieces.
 */
#include "textio/message_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace doorhop::textio {
namespace {

TEST(MessageText, NumbersInDecimal) {
  struct Case {
    std::size_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},  // a zero after the first digit stays
      {32767, "32767"},
      {65534, "65534"},
      {std::numeric_limits<std::size_t>::max(),
       sizeof(std::size_t) == 8 ? "18446744073709551615" : "4294967295"},
  };
  // The value is printed on failure because all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(Decimal(c.value).view(), c.text) << c.value;
}

TEST(MessageText, PiecesJoinedInOrder) {
  std::string path = "C:\\WWIV\\WWIV.BAT";
  // The Decimal results are temporaries that last until the full expression ends, so they outlive
  // the call that reads them.
  EXPECT_EQ(Joined({"write ", path, ": disk full (", Decimal(20), " of ", Decimal(45), ")"}),
            "write C:\\WWIV\\WWIV.BAT: disk full (20 of 45)");
  EXPECT_EQ(Joined({}), "");
  EXPECT_EQ(Joined({"", "a", ""}), "a");
}

}  // namespace
}  // namespace doorhop::textio
