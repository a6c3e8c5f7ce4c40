// The display and keyboard of a run with no console to show them on, as
// when a BBS runs the door with every standard handle redirected: a grid
// of 80 x 25 cells that nobody sees, and a keyboard whose input has ended,
// as the Linux host has them without a terminal. Output goes to standard
// output as bytes then (textio/console.h); a wait for a key ends at once.
#ifndef DOORHOP_PLATFORM_WINDOWS_NO_CONSOLE_H_
#define DOORHOP_PLATFORM_WINDOWS_NO_CONSOLE_H_

#include "platform/display.h"
#include "platform/keyboard.h"

namespace doorhop::platform::windows {

/// Keeps only the cursor: no cell is ever read back.
class UnseenDisplay final : public Display {
 public:
  int Width() override { return 80; }
  int Height() override { return 25; }
  CellPosition Cursor() override { return cursor; }
  void SetCursor(CellPosition at) override { cursor = at; }
  void WriteCells(CellPosition, std::span<const std::uint8_t>, std::uint8_t) override {}
  void ScrollUp(int, int, std::uint8_t) override {}
  void BlankRows(int, int, std::uint8_t) override {}

 private:
  CellPosition cursor;
};

class EndedKeyboard final : public Keyboard {
 public:
  bool IsEnhanced() override { return true; }
  bool KeyWaiting() override { return false; }
  /// Never called: no key ever waits.
  KeyWord ReadKey() override { return 0; }
  bool InputEnded() override { return true; }
};

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_NO_CONSOLE_H_
