/*
 * Runs ReadCursorReport and BeginsCursorReport over the same bytes: a whole report has a length
 * and is no beginning, a cut-off one is a beginning without a length, and other input is neither.
 */
#include "platform/host/terminal/cursor_report.h"

#include <gtest/gtest.h>

#include <string>

namespace doorhop::platform::host::terminal {
namespace {

TEST(CursorReport, ReadsWholeReportsAndKnowsTheirBeginnings) {
  struct Case {
    const char* name;
    std::string bytes;
    // The key after a report is not counted: ESC [ 3 ; 7 R makes 6, without the x.
    std::size_t length;  // of the report; 0 for none
    bool beginning;
  } cases[] = {
      {"a report and a key after it", "\x1b[3;7Rx", 6, false},
      {"cut off in the column", "\x1b[3;7", 0, true},
      {"cut off after the separator", "\x1b[3;", 0, true},
      {"only the introducer", "\x1b[", 0, true},
      {"a lone ESC", "\x1b", 0, false},
      {"a key", "\x1b[A", 0, false},
      {"the longest report", "\x1b[" + std::string(13, '9') + ";" + std::string(15, '9') + "R", 32,
       false},
      {"one byte longer", "\x1b[" + std::string(14, '9') + ";" + std::string(15, '9') + "R", 0,
       false},
      {"a beginning as long as the longest report", "\x1b[" + std::string(30, '9'), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<CursorReport> report = ReadCursorReport(c.bytes);
    // Zero can stand for none, as a whole report takes at least 6 bytes.
    EXPECT_EQ(report ? report->length : 0, c.length);
    EXPECT_EQ(BeginsCursorReport(c.bytes), c.beginning);
  }
  // The row saturates at 99999 rather than overflowing an int.
  EXPECT_EQ(ReadCursorReport("\x1b[99999999999;1R")->row, kLargestReportedPosition);
}

}  // namespace
}  // namespace doorhop::platform::host::terminal
