#include "platform/msdos/msdos_display.h"

#include <algorithm>

#include "platform/msdos/runtime/real_mode.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::CallBios;
using runtime::kBiosData;
using runtime::PeekByte;
using runtime::PeekWord;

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
      pageInBh(std::uint32_t{PeekByte(kBiosData, kActivePage)} << 8),
      width(std::clamp<int>(PeekWord(kBiosData, kColumns), 1, 255)),
      height(25) {
  // A CGA or MDA leaves the row count at 0: it has 25 rows.
  int rows = PeekByte(kBiosData, kRowsLessOne) + 1;
  if (rows >= 25 && rows <= 60) height = rows;
}

CellPosition MsDosDisplay::Cursor() {
  std::uint32_t ax = 0x0300;
  std::uint32_t bx = pageInBh;
  std::uint32_t cx = 0;
  std::uint32_t dx = 0;
  CallBios<0x10>(ax, bx, cx, dx);
  return {std::min<int>(static_cast<std::uint8_t>(dx >> 8), height - 1),
          std::min<int>(static_cast<std::uint8_t>(dx), width - 1)};
}

void MsDosDisplay::SetCursor(CellPosition at) {
  std::uint32_t ax = 0x0200;
  std::uint32_t bx = pageInBh;
  std::uint32_t cx = 0;
  auto dx = static_cast<std::uint32_t>(at.row << 8 | at.column);
  CallBios<0x10>(ax, bx, cx, dx);
}

// Each glyph goes with the attribute, a word a cell, straight into video
// memory: LODSB takes the glyph into AL beside the attribute in AH, STOSW
// stores the cell. The loop takes two cells a turn, after the odd one.
// The string instructions take only SI and DI, the low words of the
// offsets: they need no cut to 16 bits.
void MsDosDisplay::WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                              std::uint8_t attribute) {
  auto source = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(glyphs));
  auto target = static_cast<std::uint32_t>(pageStart + (at.row * width + at.column) * 2);
  std::uint32_t cell = std::uint32_t{attribute} << 8;
  asm volatile(
      "pushw %%es\n\t"
      "movw %[segment], %%es\n\t"
      "shrw $1, %%cx\n\t"
      "jnc 1f\n\t"
      "lodsb\n\t"
      "stosw\n"
      "1:\n\t"
      "jcxz 3f\n"
      "2:\n\t"
      "lodsb\n\t"
      "stosw\n\t"
      "lodsb\n\t"
      "stosw\n\t"
      "loop 2b\n"
      "3:\n\t"
      "popw %%es"
      : "+S"(source), "+D"(target), "+c"(count), "+a"(cell)
      : [segment] "r"(segment)
      : "memory", "cc");
}

void MsDosDisplay::ScrollUp(int top, int bottom, std::uint8_t attribute) {
  ScrollWindow(1, top, bottom, attribute);
}

void MsDosDisplay::BlankRows(int top, int bottom, std::uint8_t attribute) {
  ScrollWindow(0, top, bottom, attribute);
}

void MsDosDisplay::ScrollWindow(int lines, int top, int bottom, std::uint8_t attribute) {
  auto ax = static_cast<std::uint32_t>(0x0600 | lines);
  std::uint32_t bx = std::uint32_t{attribute} << 8;
  auto cx = static_cast<std::uint32_t>(top << 8);
  auto dx = static_cast<std::uint32_t>(bottom << 8 | (width - 1));
  CallBios<0x10>(ax, bx, cx, dx);
}

}  // namespace doorhop::platform::msdos
