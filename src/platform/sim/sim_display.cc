#include "platform/sim/sim_display.h"

#include <cassert>

namespace doorhop::sim {

SimDisplay::SimDisplay(int columns, int rows)
    : width(columns), height(rows), cells(static_cast<std::size_t>(columns * rows)) {}

Cell& SimDisplay::CellAt(int row, int column) {
  assert(row >= 0 && row < height && column >= 0 && column < width);
  return cells[static_cast<std::size_t>(row * width + column)];
}

const Cell& SimDisplay::At(int row, int column) const {
  return const_cast<SimDisplay*>(this)->CellAt(row, column);
}

void SimDisplay::Fill(int row, std::string_view text) {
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
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void SimDisplay::SetCursor(platform::CellPosition at) {
  assert(at.row >= 0 && at.row < height && at.column >= 0 && at.column < width);
  cursor = at;
}

void SimDisplay::WriteCells(platform::CellPosition at, std::span<const std::uint8_t> glyphs,
                            std::uint8_t attribute) {
  assert(at.column + static_cast<int>(glyphs.size()) <= width);
  ++cellWrites;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    CellAt(at.row, at.column + static_cast<int>(i)) = Cell{glyphs[i], attribute};
  }
}

void SimDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  for (int row = top; row < bottom; ++row) {
    for (int column = 0; column < width; ++column) CellAt(row, column) = CellAt(row + 1, column);
  }
  BlankRows(bottom, bottom, attribute);
}

void SimDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = 0; column < width; ++column) CellAt(row, column) = Cell{' ', attribute};
  }
}

}  // namespace doorhop::sim
