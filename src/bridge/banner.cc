/*
 * Keeps the start-up text in one static table, so a line is added or dropped there alone; the loop
 * gives each its own Print call and line end.
 */
#include "bridge/banner.h"

namespace doorhop::bridge {

void PrintBanner(textio::Console& console) {
  static constexpr std::string_view kLines[] = {
      "Support: The Hop Junction BBS, dial-up 555-0142 (2400-14400 bps, 8N1)",
      "DOORHOP ver 1 Takes DOOR.SYS file AND passes the ",
      "Connect info to load WWIV",
      "Written by the doorhop developers",
      "Ver 1.0 Date 12-07-1994",
  };
  for (std::string_view line : kLines) console.Print(line, textio::PrintEnding::LineEnd);
  console.Print({}, textio::PrintEnding::LineEnd);
  console.Print({}, textio::PrintEnding::LineEnd);
}

}  // namespace doorhop::bridge
