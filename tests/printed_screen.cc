/*
 * Replays printed text on a copy of the screen, line by line, keeping the bottom row fixed while
 * the rows above it scroll.
 */
#include "printed_screen.h"

namespace doorhop::test {

std::vector<std::string> PrintedOn(std::vector<std::string> rows, int startRow,
                                   std::string_view text, int* cursorRow) {
  const int height = static_cast<int>(rows.size());
  const std::string blank(rows.front().size(), ' ');
  auto scroll = [&rows, &blank, height] {
    rows.erase(rows.begin());
    // With 25 rows, the erase moves the bottom row to index 23; inserting the blank at 23 pushes
    // it back to 24.
    rows.insert(rows.begin() + height - 2, blank);
  };
  int row = startRow;
  if (row == height - 1) {
    scroll();
    row = height - 2;
  }
  std::size_t start = 0;
  std::size_t end;
  while ((end = text.find("\r\n", start)) != std::string_view::npos) {
    std::string_view line = text.substr(start, end - start);
    start = end + 2;
    rows[static_cast<std::size_t>(row)].replace(0, line.size(), line);
    if (row < height - 2) {
      ++row;
    } else {
      scroll();
    }
  }
  *cursorRow = row;
  return rows;
}

}  // namespace doorhop::test
