/*
 * Keeps the screen as one vector of cells, row after row, for a test to read back. The drawing
 * calls check their coordinates against the grid, and a breach adds a line to `violations` rather
 * than failing. A bad cursor or row range changes nothing, while a write that overruns its row
 * still stores the glyphs that fit.
 */
#include "platform/sim/sim_display.h"

namespace doorhop::platform::sim {
namespace {

std::string Place(int row, int column) {
  return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

}  // namespace

SimDisplay::SimDisplay(int columns, int rows)
    : width(columns), height(rows), cells(static_cast<std::size_t>(columns * rows)) {}

// Only the simulator's own callers, which keep inside, reach this.
Cell& SimDisplay::CellAt(int row, int column) {
  // Unchecked, so callers test the position first. On a width of 80, row 2 and column 5 give cell
  // 165.
  return cells[static_cast<std::size_t>(row * width + column)];
}

const Cell& SimDisplay::At(int row, int column) const {
  // An index outside the vector throws std::out_of_range.
  return cells.at(static_cast<std::size_t>(row * width + column));
}

// Both ends are inclusive: on 25 rows, 0 to 24 passes and 0 to 25 is recorded.
bool SimDisplay::RowsInside(const char* call, int top, int bottom) {
  if (top >= 0 && top <= bottom && bottom < height) return true;
  violations.push_back(std::string(call) + " of rows " + std::to_string(top) + " to " +
                       std::to_string(bottom) + " on a display of " + std::to_string(height));
  return false;
}

void SimDisplay::Fill(int row, std::string_view text) {
  // Setting up is not a display call, so a row outside is skipped without a violation.
  if (!Inside(row, 0)) return;
  for (int column = 0; column < width; ++column) {
    std::size_t i = static_cast<std::size_t>(column);
    CellAt(row, column) = Cell{i < text.size() ? std::uint8_t(text[i]) : std::uint8_t(' '), 0x07};
  }
}

std::string SimDisplay::Row(int row) const {
  std::string text;
  for (int column = 0; column < width; ++column) text += char(At(row, column).glyph);
  return text;
}

std::string SimDisplay::TrimmedRow(int row) const {
  std::string text = Row(row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void SimDisplay::SetCursor(platform::CellPosition at) {
  if (!Inside(at.row, at.column)) {
    violations.push_back("cursor set to " + Place(at.row, at.column));
    return;
  }
  cursor = at;
}

void SimDisplay::WriteCells(platform::CellPosition at, const std::uint8_t* glyphs,
                            std::size_t count, std::uint8_t attribute) {
  // Counted before the checks, so a write of nothing or outside the grid counts too.
  ++cellWrites;
  // Inside comes first so that the room left is positive when cast. At column 78 of 80 there is
  // room for 2: a third glyph is a breach, and the first two are still stored.
  if (!Inside(at.row, at.column) || static_cast<std::size_t>(width - at.column) < count) {
    violations.push_back(std::to_string(count) + " glyphs written at " + Place(at.row, at.column) +
                         " of a row of " + std::to_string(width));
  }
  for (std::size_t i = 0; i < count; ++i) {
    int column = at.column + static_cast<int>(i);
    if (Inside(at.row, column)) CellAt(at.row, column) = Cell{glyphs[i], attribute};
  }
}

void SimDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  if (!RowsInside("scroll", top, bottom)) return;
  // Goes downwards, so that each row is copied up before it is itself overwritten. With top equal
  // to bottom nothing moves and the row is just blanked.
  for (int row = top; row < bottom; ++row) {
    for (int column = 0; column < width; ++column) CellAt(row, column) = CellAt(row + 1, column);
  }
  BlankRows(bottom, bottom, attribute);
}

void SimDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  if (!RowsInside("blanking", top, bottom)) return;
  for (int row = top; row <= bottom; ++row) {
    for (int column = 0; column < width; ++column) CellAt(row, column) = Cell{' ', attribute};
  }
}

}  // namespace doorhop::platform::sim
