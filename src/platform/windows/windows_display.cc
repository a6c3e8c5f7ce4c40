/*
 * Draws a grid of character cells into a part of the console's screen buffer. The constructor sets
 * the grid's origin, size and first cursor, and InBuffer and Rows then turn grid positions into
 * buffer coordinates for the drawing calls. Without a console `visible` stays false: the drawing
 * calls return at once, and only the cursor is still tracked.
 */
#include "platform/windows/windows_display.h"

#include <algorithm>

#include "platform/shared/cp437.h"
#include "platform/windows/console_window.h"

namespace doorhop::platform::windows {

WindowsDisplay::WindowsDisplay() {
  output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info)) return;
  visible = true;
  WindowGrid grid =
      GridOf({info.srWindow.Left, info.srWindow.Top, info.srWindow.Right, info.srWindow.Bottom,
              info.dwCursorPosition.X, info.dwCursorPosition.Y});
  originColumn = grid.originColumn;
  originRow = grid.originRow;
  width = grid.width;
  height = grid.height;
  cursor = grid.cursor;
}

// With an origin row of 100, the grid's row 3 is the buffer's row 103. COORD takes the column
// first, CellPosition the row.
COORD WindowsDisplay::InBuffer(CellPosition at) const {
  return COORD{static_cast<SHORT>(originColumn + at.column),
               static_cast<SHORT>(originRow + at.row)};
}

// Both ends belong to the rectangle, so a grid of 80 columns from column 0 ends at 79.
SMALL_RECT WindowsDisplay::Rows(int top, int bottom) const {
  return SMALL_RECT{static_cast<SHORT>(originColumn), static_cast<SHORT>(originRow + top),
                    static_cast<SHORT>(originColumn + width - 1),
                    static_cast<SHORT>(originRow + bottom)};
}

void WindowsDisplay::SetCursor(CellPosition at) {
  cursor = at;
  if (visible) SetConsoleCursorPosition(output, InBuffer(at));
}

void WindowsDisplay::WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                                std::uint8_t attribute) {
  // An empty write must stop here: its region would end one column left of its start.
  if (!visible || count == 0) return;
  CHAR_INFO cells[kMostColumns];
  // Glyphs past kMostColumns are dropped, which keeps the loop inside the array.
  count = std::min(count, std::size(cells));
  for (std::size_t i = 0; i < count; ++i) {
    cells[i].Char.UnicodeChar = static_cast<WCHAR>(shared::Cp437Glyph(glyphs[i]));
    cells[i].Attributes = attribute;
  }
  auto columns = static_cast<SHORT>(count);
  COORD start = InBuffer(at);
  SMALL_RECT region{start.X, start.Y, static_cast<SHORT>(start.X + columns - 1), start.Y};
  WriteConsoleOutputW(output, cells, COORD{columns, 1}, COORD{0, 0}, &region);
}

// The rows below `top` move up over it; what they leave at `bottom` is
// blanked. The clip keeps the move, and the blanking, inside the rows.
void WindowsDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  if (!visible) return;
  // With a single row there is nothing to move: Rows(top + 1, bottom) would start below its own
  // end.
  if (top >= bottom) {
    BlankRows(bottom, bottom, attribute);
    return;
  }
  SMALL_RECT moved = Rows(top + 1, bottom);
  SMALL_RECT clip = Rows(top, bottom);
  CHAR_INFO blank;
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = attribute;
  ScrollConsoleScreenBufferW(output, &moved, &clip, InBuffer({top, 0}), &blank);
}

void WindowsDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  if (!visible) return;
  // Row by row: the buffer may be wider than the grid.
  for (int row = top; row <= bottom; ++row) {
    DWORD done;
    FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(width), InBuffer({row, 0}), &done);
    FillConsoleOutputAttribute(output, attribute, static_cast<DWORD>(width), InBuffer({row, 0}),
                               &done);
  }
}

}  // namespace doorhop::platform::windows
