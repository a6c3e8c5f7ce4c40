// The simulated machine's display: a grid of cells and a cursor that a test
// reads back row by row.
#ifndef DOORHOP_PLATFORM_SIM_SIM_DISPLAY_H_
#define DOORHOP_PLATFORM_SIM_SIM_DISPLAY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

namespace doorhop::platform::sim {

struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = 0x07;
};

class SimDisplay final : public platform::Display {
 public:
  SimDisplay(int width = 80, int height = 25);

  /// Fills a row with text, as if something had been there before the run.
  void Fill(int row, std::string_view text);
  /// The glyphs of a row, all `width` of them.
  std::string Row(int row) const;
  /// The glyphs of a row without the blanks at its end.
  std::string TrimmedRow(int row) const;
  const Cell& At(int row, int column) const;
  /// How many WriteCells calls were made.
  int CellWrites() const { return cellWrites; }
  /// Every call that broke the display's contract (platform/display.h): a
  /// cell, a cursor or a row outside the grid, glyphs past the row's end.
  /// What lies outside is left alone; what lies inside is done.
  const std::vector<std::string>& Violations() const { return violations; }

  // platform::Display
  int Width() override { return width; }
  int Height() override { return height; }
  platform::CellPosition Cursor() override { return cursor; }
  void SetCursor(platform::CellPosition at) override;
  void WriteCells(platform::CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                  std::uint8_t attribute) override;
  void ScrollUp(int top, int bottom, std::uint8_t attribute) override;
  void BlankRows(int top, int bottom, std::uint8_t attribute) override;

 private:
  Cell& CellAt(int row, int column);
  bool Inside(int row, int column) const {
    return row >= 0 && row < height && column >= 0 && column < width;
  }
  // Records a breach unless `rows` lie inside the grid, top <= bottom.
  bool RowsInside(const char* call, int top, int bottom);

  int width;
  int height;
  std::vector<Cell> cells;
  platform::CellPosition cursor;
  int cellWrites = 0;
  std::vector<std::string> violations;
};

}  // namespace doorhop::platform::sim

#endif  // DOORHOP_PLATFORM_SIM_SIM_DISPLAY_H_
