// The terminal's answer to the question where its cursor is (ESC [ 6 n):
// ESC [ row ; column R, rows and columns counted from 1. Whatever sends it
// is outside the program (a caller's terminal over a remote link), so it is
// read with care: decimal digits only, values that cannot grow without end.
#ifndef DOORHOP_PLATFORM_HOST_TERMINAL_CURSOR_REPORT_H_
#define DOORHOP_PLATFORM_HOST_TERMINAL_CURSOR_REPORT_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace doorhop::platform::host::terminal {

/// Row and column values larger than this are taken as this.
inline constexpr int kLargestReportedPosition = 99999;
/// A report is never longer: a terminal's real answer takes at most 16
/// bytes, and one that could grow without end must not hold up the reader.
inline constexpr std::size_t kLongestCursorReport = 32;

struct CursorReport {
  std::size_t length = 0;  // bytes the report takes
  int row = 0;             // as sent, from 1; 0 when sent as 0
  int column = 0;
};

/// The report that `bytes` begin with: ESC [, one or more digits, ";", one
/// or more digits, "R". None for anything else (a sign, a blank, a third
/// number, a missing number, a cut-off report, more than
/// kLongestCursorReport bytes).
std::optional<CursorReport> ReadCursorReport(std::string_view bytes);

/// True when `bytes` are the beginning of a report that is not complete
/// yet: ESC [, then digits with at most one ";" among them, fewer than
/// kLongestCursorReport bytes in all. A lone ESC is not counted: as often
/// as not it is the Esc key.
bool BeginsCursorReport(std::string_view bytes);

}  // namespace doorhop::platform::host::terminal

#endif  // DOORHOP_PLATFORM_HOST_TERMINAL_CURSOR_REPORT_H_
