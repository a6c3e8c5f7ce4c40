// What a run of the program should leave on a screen that was filled
// before it: its text written over the cells it covers, the rows above the
// bottom one scrolled by each line end on the last of them, the bottom row
// never touched. The DOS and the Windows screen tests both reckon with it.
#ifndef DOORHOP_TESTS_PRINTED_SCREEN_H_
#define DOORHOP_TESTS_PRINTED_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

namespace doorhop::test {

/// The screen `rows` (all of one width) after a run that prints `text`
/// (lines ended by CR LF, each shorter than a row, with no other control
/// bytes) starting with the cursor on `startRow`, column 0; `*cursorRow`
/// is the row the cursor ends on, at column 0. A start on the bottom row
/// scrolls the rows above it first.
std::vector<std::string> PrintedOn(std::vector<std::string> rows, int startRow,
                                   std::string_view text, int* cursorRow);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_PRINTED_SCREEN_H_
