// Where the display's grid lies in the Windows console's screen buffer: on
// the rows and columns of the console's window as it is when the program
// starts, not on the buffer's scroll-back above it. Plain C++, so that its
// tests run on every build.
#ifndef DOORHOP_PLATFORM_WINDOWS_CONSOLE_WINDOW_H_
#define DOORHOP_PLATFORM_WINDOWS_CONSOLE_WINDOW_H_

#include "platform/display.h"

namespace doorhop::platform::windows {

/// What the screen buffer reports (CONSOLE_SCREEN_BUFFER_INFO), in the
/// buffer's cells counted from 0: its window, edges included, and its
/// cursor.
struct ConsoleWindow {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
};

/// The grid: the buffer cell of its top left cell, its size and the cursor
/// in it.
struct WindowGrid {
  int originColumn = 0;
  int originRow = 0;
  int width = 0;
  int height = 0;
  CellPosition cursor;
};

/// The grid on `window`: from its top left cell, as large as the window, at
/// least 1 column and 2 rows and at most kMostColumns by kMostRows; the
/// cursor where the buffer's stands, relative to the window, moved to the
/// grid's nearest cell when it stands outside it (a cursor in the
/// scroll-back above the window goes to the top row, one below to the
/// bottom row).
WindowGrid GridOf(const ConsoleWindow& window);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_CONSOLE_WINDOW_H_
