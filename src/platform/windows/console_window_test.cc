/*
 * Checks GridOf on windows at the buffer's start, deep in it and scrolled sideways, on cursors
 * outside the window, and on sizes beyond both limits.
 */
#include "platform/windows/console_window.h"

#include <gtest/gtest.h>

namespace doorhop::platform::windows {
namespace {

TEST(GridOf, TheGridIsTheWindowNotTheBuffer) {
  struct Case {
    const char* name;
    ConsoleWindow window;
    // The cursor is row first here but column first in ConsoleWindow: with the window's top at
    // 8976, column 2 and row 8990 become {14, 2}.
    WindowGrid grid;
  } cases[] = {
      {"a window on the whole buffer (wine in tmux)", {0, 0, 79, 24, 0, 7}, {0, 0, 80, 25, {7, 0}}},
      {"a window at the end of a long scroll-back",
       {0, 8976, 119, 9000, 2, 8990},
       {0, 8976, 120, 25, {14, 2}}},
      {"a window scrolled to the right", {20, 10, 99, 59, 25, 59}, {20, 10, 80, 50, {49, 5}}},
      {"a cursor above the window", {0, 100, 79, 124, 40, 3}, {0, 100, 80, 25, {0, 40}}},
      {"a cursor below the window", {0, 100, 79, 124, 40, 130}, {0, 100, 80, 25, {24, 40}}},
      {"a cursor right of the window", {0, 0, 79, 24, 200, 5}, {0, 0, 80, 25, {5, 79}}},
      {"a window larger than any text mode", {0, 0, 299, 99, 250, 90}, {0, 0, 132, 60, {59, 131}}},
      {"a window of one row", {0, 5, 39, 5, 0, 5}, {0, 5, 40, 2, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowGrid grid = GridOf(c.window);
    // Compared field by field, so that a failure names the field and the other checks still run.
    EXPECT_EQ(grid.originColumn, c.grid.originColumn);
    EXPECT_EQ(grid.originRow, c.grid.originRow);
    EXPECT_EQ(grid.width, c.grid.width);
    EXPECT_EQ(grid.height, c.grid.height);
    EXPECT_EQ(grid.cursor, c.grid.cursor)
        << "row " << grid.cursor.row << " column " << grid.cursor.column;
  }
}

}  // namespace
}  // namespace doorhop::platform::windows
