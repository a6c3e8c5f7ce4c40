// Printing any bytes with any endings on a display of any size: the cursor
// stays on the grid, printing never writes the bottom row (only a form
// feed, which clears the screen, blanks it), and nothing hangs.
//
// Input: the display's width and height, a byte of choices, then the text
// in pieces separated by FFh bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "failure_catcher.h"
#include "textio/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop;
  if (size < 3) return 0;
  int width = 1 + data[0] % 120;
  int height = 2 + data[1] % 40;
  std::uint8_t choices = data[2];
  std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  platform::sim::SimMachine machine(width, height);
  machine.dos.SetStandardOutputRedirected((choices & 1) != 0);
  machine.display.SetCursor({(choices >> 1) % height, (choices >> 3) % width});
  std::string bottom(static_cast<std::size_t>(width), 'B');
  machine.display.Fill(height - 1, bottom);
  textio::Program program(machine.platform());
  test::FailureCatcher catcher;
  program.SetFailureSink(&catcher);
  textio::Console console(program);

  static constexpr textio::PrintEnding kEndings[] = {
      textio::PrintEnding::LineEnd, textio::PrintEnding::SameLine, textio::PrintEnding::NextZone};
  std::size_t piece = 0;
  while (!text.empty()) {
    std::size_t cut = text.find('\xff');
    console.Print(text.substr(0, cut), kEndings[(piece + (choices >> 6)) % 3]);
    ++piece;
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  }
  // Once something was printed on the display, the cursor stands in the
  // text area; with output redirected only a clear moves it.
  platform::CellPosition at = machine.display.Cursor();
  if (at.row < 0 || at.row >= height || at.column < 0 || at.column >= width) std::abort();
  if (piece > 0 && (choices & 1) == 0 && at.row == height - 1) std::abort();
  bool cleared = std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3).find('\x0c') !=
                 std::string_view::npos;
  if (!cleared && (choices & 1) == 0 && machine.display.Row(height - 1) != bottom) std::abort();
  if ((choices & 1) != 0 && machine.display.Row(height - 1) != bottom) std::abort();
  if (!machine.Violations().empty()) std::abort();
  return 0;
}
