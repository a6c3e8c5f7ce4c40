// The text display: a grid of character cells, each a glyph byte and an
// attribute, with a cursor. Rows and columns here are counted from 0, as the
// video services count them. The contracts below are checked on DOS by the
// runs on its screen (tests/dos_screen_test.cc), on the host by its
// display's tests on a pseudo-terminal and the runs on a terminal
// (host_terminal_test.cc, tests/terminal_test.cc), and the simulated
// display reports every call outside its grid.
#ifndef DOORHOP_PLATFORM_DISPLAY_H_
#define DOORHOP_PLATFORM_DISPLAY_H_

#include <cstddef>
#include <cstdint>

namespace doorhop::platform {

struct CellPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

/// The largest grid a display has: the widest and the highest text modes
/// of the PC's display adapters (VGA and VESA). A machine whose screen is
/// larger shows the grid in its top left corner.
inline constexpr int kMostColumns = 132;
inline constexpr int kMostRows = 60;

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  virtual ~Display() = default;

  /// Columns and rows, fixed for the run; at least 1 each.
  virtual int Width() = 0;
  virtual int Height() = 0;

  /// Where the display's cursor stands, inside the grid.
  virtual CellPosition Cursor() = 0;
  virtual void SetCursor(CellPosition at) = 0;

  /// Puts the `count` glyph bytes at `glyphs` into consecutive cells of one
  /// row, from `at`, each with `attribute`. Every byte is a glyph, control
  /// bytes included. REQUIRES: the glyphs end within the row.
  virtual void WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                          std::uint8_t attribute) = 0;

  /// Moves rows `top` + 1 to `bottom` up by one, across all columns, and
  /// blanks row `bottom` with `attribute`. Rows outside stay as they are.
  virtual void ScrollUp(int top, int bottom, std::uint8_t attribute) = 0;

  /// Blanks rows `top` to `bottom` with `attribute`.
  virtual void BlankRows(int top, int bottom, std::uint8_t attribute) = 0;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_DISPLAY_H_
