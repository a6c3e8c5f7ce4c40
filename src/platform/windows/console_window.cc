/*
 * Turns the console window's edges and cursor into the display's grid by arithmetic alone.
 */
#include "platform/windows/console_window.h"

#include <algorithm>

namespace doorhop::platform::windows {

WindowGrid GridOf(const ConsoleWindow& window) {
  WindowGrid grid;
  grid.originColumn = window.left;
  grid.originRow = window.top;
  // Both edges belong to the window, hence the 1 added: columns 20 to 99 make 80.
  grid.width = std::clamp(window.right - window.left + 1, 1, kMostColumns);
  grid.height = std::clamp(window.bottom - window.top + 1, 2, kMostRows);
  // Needs the clamped size from above, so it comes last.
  grid.cursor = {std::clamp(window.cursorRow - window.top, 0, grid.height - 1),
                 std::clamp(window.cursorColumn - window.left, 0, grid.width - 1)};
  return grid;
}

}  // namespace doorhop::platform::windows
