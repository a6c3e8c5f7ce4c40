#include "platform/msdos/msdos_display.h"

#include <algorithm>

#include "platform/msdos/runtime/real_mode.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::Interrupt;
using runtime::kBiosData;
using runtime::PeekByte;
using runtime::PeekWord;
using runtime::Registers;

// The BIOS data area's fields of the display.
constexpr std::uint16_t kVideoMode = 0x49;
constexpr std::uint16_t kColumns = 0x4A;
constexpr std::uint16_t kPageStart = 0x4E;
constexpr std::uint16_t kActivePage = 0x62;
constexpr std::uint16_t kRowsLessOne = 0x84;  // EGA and later; 0 before them

constexpr std::uint8_t kMonochromeMode = 7;

}  // namespace

MsDosDisplay::MsDosDisplay()
    : segment(PeekByte(kBiosData, kVideoMode) == kMonochromeMode ? 0xB000 : 0xB800),
      pageStart(PeekWord(kBiosData, kPageStart)),
      page(PeekByte(kBiosData, kActivePage)),
      width(std::clamp<int>(PeekWord(kBiosData, kColumns), 1, 255)),
      height(25) {
  // A CGA or MDA leaves the row count at 0: it has 25 rows.
  int rows = PeekByte(kBiosData, kRowsLessOne) + 1;
  if (rows >= 25 && rows <= 60) height = rows;
}

CellPosition MsDosDisplay::Cursor() {
  Registers r;
  r.ax = 0x0300;
  r.bx = std::uint32_t{page} << 8;
  Interrupt<0x10>(r);
  return {std::min<int>(r.DH(), height - 1), std::min<int>(r.DL(), width - 1)};
}

void MsDosDisplay::SetCursor(CellPosition at) {
  Registers r;
  r.ax = 0x0200;
  r.bx = std::uint32_t{page} << 8;
  r.dx = static_cast<std::uint32_t>(at.row << 8 | at.column);
  Interrupt<0x10>(r);
}

void MsDosDisplay::WriteCells(CellPosition at, std::span<const std::uint8_t> glyphs,
                              std::uint8_t attribute) {
  // A row's cells at a time, glyph and attribute in one word each.
  std::uint16_t cells[80];
  auto offset = static_cast<std::uint16_t>(pageStart + (at.row * width + at.column) * 2);
  std::size_t done = 0;
  while (done < glyphs.size()) {
    std::size_t count = std::min(glyphs.size() - done, std::size(cells));
    for (std::size_t i = 0; i < count; ++i) {
      cells[i] = static_cast<std::uint16_t>(attribute << 8 | glyphs[done + i]);
    }
    runtime::CopyWordsOut(cells, segment, offset, static_cast<std::uint16_t>(count));
    offset = static_cast<std::uint16_t>(offset + count * 2);
    done += count;
  }
}

void MsDosDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  ScrollWindow(1, top, bottom, attribute);
}

void MsDosDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  ScrollWindow(0, top, bottom, attribute);
}

void MsDosDisplay::ScrollWindow(int lines, int top, int bottom, std::uint8_t attribute) {
  Registers r;
  r.ax = static_cast<std::uint32_t>(0x0600 | lines);
  r.bx = std::uint32_t{attribute} << 8;
  r.cx = static_cast<std::uint32_t>(top << 8);
  r.dx = static_cast<std::uint32_t>(bottom << 8 | (width - 1));
  Interrupt<0x10>(r);
}

}  // namespace doorhop::platform::msdos
