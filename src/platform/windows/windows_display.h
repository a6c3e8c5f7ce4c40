// The display on Windows: the console's window. The grid lies on the
// screen buffer's rows and columns that the window shows when the program
// starts (platform/windows/console_window.h), so that the text goes where
// the user looks and never into the scroll-back; it has the window's size,
// as far as a DOS text screen could have it. Glyphs are code page 437's,
// written as the Unicode characters of the program's own table
// (platform/shared/cp437.h), whatever the console's code page. Attributes
// are the PC's: the console's colour bits are laid out as the PC's.
// Scrolling moves the grid's rows alone, never the rest of the buffer.
// With no console (all of the standard handles redirected, or no console
// at all) the grid is kept unseen, 80 x 25, with the cursor at the start
// of its bottom row.
#ifndef DOORHOP_PLATFORM_WINDOWS_WINDOWS_DISPLAY_H_
#define DOORHOP_PLATFORM_WINDOWS_WINDOWS_DISPLAY_H_

#include <windows.h>

#include <cstdint>

#include "platform/display.h"

namespace doorhop::platform::windows {

class WindowsDisplay final : public Display {
 public:
  /// Opens the console's screen buffer (CONOUT$, whatever standard output
  /// is) and takes its window, size and cursor.
  WindowsDisplay();

  int Width() override { return width; }
  int Height() override { return height; }
  CellPosition Cursor() override { return cursor; }
  void SetCursor(CellPosition at) override;
  void WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                  std::uint8_t attribute) override;
  void ScrollUp(int top, int bottom, std::uint8_t attribute) override;
  void BlankRows(int top, int bottom, std::uint8_t attribute) override;

 private:
  COORD InBuffer(CellPosition at) const;
  SMALL_RECT Rows(int top, int bottom) const;

  HANDLE output = INVALID_HANDLE_VALUE;
  bool visible = false;
  int originColumn = 0;
  int originRow = 0;
  int width = 80;
  int height = 25;
  CellPosition cursor{24, 0};
};

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_WINDOWS_DISPLAY_H_
