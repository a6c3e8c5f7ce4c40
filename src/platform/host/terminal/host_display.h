// The display on the host: a grid of cells drawn on the terminal as it
// changes, glyphs in code page 437 shown in the terminal's character set
// (platform/host/terminal/terminal_glyphs.h), attribute 07h as light grey
// on black.
// The grid has the terminal's size, as far as a DOS text screen could have
// it (kMostColumns and kMostRows, platform/display.h: a larger terminal,
// which a caller can ask for, shows the grid in its top left corner); with
// no terminal it is kept unseen, 80 x 25.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_HOST_DISPLAY_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_HOST_DISPLAY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host/terminal/host_terminal.h"

namespace doorhop::platform::host::terminal {

/// How long the display waits for the terminal to say where its cursor is.
/// A terminal that does not answer is taken to have its cursor at the start
/// of its bottom row, so that the first output scrolls what is on the
/// screen up rather than writing over it.
inline constexpr int kCursorQueryTimeoutMs = 250;

class HostDisplay final : public Display {
 public:
  explicit HostDisplay(HostTerminal& terminal) : terminal(terminal) {}

  int Width() override;
  int Height() override;
  CellPosition Cursor() override;
  void SetCursor(CellPosition at) override;
  void WriteCells(CellPosition at, const std::uint8_t* glyphs, std::size_t count,
                  std::uint8_t attribute) override;
  void ScrollUp(int top, int bottom, std::uint8_t attribute) override;
  void BlankRows(int top, int bottom, std::uint8_t attribute) override;

 private:
  void Measure();
  void MoveTo(CellPosition at);
  void UseAttribute(std::uint8_t attribute);
  std::string RegionText() const;
  void UpdateScreenModes();

  HostTerminal& terminal;
  bool measured = false;
  bool visible = false;
  int width = 80;
  int height = 25;
  std::vector<std::uint8_t> glyphs;
  std::vector<std::uint8_t> attributes;
  bool cursorKnown = false;
  CellPosition cursor;
  int attributeShown = -1;
  int regionTop = -1;
  int regionBottom = -1;
};

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_HOST_DISPLAY_H_
