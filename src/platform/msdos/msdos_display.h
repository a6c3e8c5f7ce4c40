// The display under DOS: the text screen of the PC's display adapter.
// Cells are written straight into its video memory (B800h, or B000h on a
// monochrome adapter), on the page the BIOS shows; the cursor and the
// scrolling go through the BIOS video services (INT 10h). The size is the
// BIOS's: 80 x 25 ordinarily, 43 or 50 rows on an EGA or VGA set to them.
// The screen is taken to be in a text mode, as DOS leaves it for a door.
#ifndef DOORHOP_PLATFORM_MSDOS_MSDOS_DISPLAY_H_
#define DOORHOP_PLATFORM_MSDOS_MSDOS_DISPLAY_H_

#include <cstdint>

#include "platform/display.h"

namespace doorhop::platform::msdos {

class MsDosDisplay final : public Display {
 public:
  /// Reads the screen's mode, size and page from the BIOS data area.
  MsDosDisplay();

  int Width() override { return width; }
  int Height() override { return height; }
  CellPosition Cursor() override;
  void SetCursor(CellPosition at) override;
  void WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                  std::uint8_t attribute) override;
  void ScrollUp(int top, int bottom, std::uint8_t attribute) override;
  void BlankRows(int top, int bottom, std::uint8_t attribute) override;

 private:
  // INT 10h 06h over rows `top` to `bottom`: `lines` 1 scrolls, 0 blanks.
  void ScrollWindow(int lines, int top, int bottom, std::uint8_t attribute);

  std::uint16_t segment;
  std::uint16_t pageStart;
  std::uint32_t pageInBh;  // the page shown, as the cursor services take it in BX
  int width;
  int height;
};

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_MSDOS_DISPLAY_H_
