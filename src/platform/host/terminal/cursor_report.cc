#include "platform/host/terminal/cursor_report.h"

#include <algorithm>

namespace doorhop::platform::host::terminal {
namespace {

enum class Fit { kNone, kBeginning, kWhole };

// Reads the digits at `at`, saturating; false when there are none.
bool ReadNumber(std::string_view bytes, std::size_t* at, int* value) {
  std::size_t start = *at;
  *value = 0;
  while (*at < bytes.size() && bytes[*at] >= '0' && bytes[*at] <= '9') {
    *value = std::min(*value * 10 + (bytes[*at] - '0'), kLargestReportedPosition);
    ++*at;
  }
  return *at > start;
}

// How the start of `bytes` fits the form of a report; the report itself
// when it is whole.
Fit Match(std::string_view bytes, CursorReport* report) {
  // A beginning as long as the longest report can only grow too long.
  Fit cutOff = bytes.size() >= kLongestCursorReport ? Fit::kNone : Fit::kBeginning;
  bytes = bytes.substr(0, kLongestCursorReport);
  if (bytes.substr(0, 2) != "\x1b[") return Fit::kNone;
  std::size_t at = 2;
  int numbers[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (at == bytes.size()) return cutOff;
    if (!ReadNumber(bytes, &at, &numbers[i])) return Fit::kNone;
    if (at == bytes.size()) return cutOff;
    if (bytes[at] != (i == 0 ? ';' : 'R')) return Fit::kNone;
    ++at;
  }
  *report = CursorReport{at, numbers[0], numbers[1]};
  return Fit::kWhole;
}

}  // namespace

std::optional<CursorReport> ReadCursorReport(std::string_view bytes) {
  CursorReport report;
  if (Match(bytes, &report) != Fit::kWhole) return std::nullopt;
  return report;
}

bool BeginsCursorReport(std::string_view bytes) {
  CursorReport report;
  return Match(bytes, &report) == Fit::kBeginning;
}

}  // namespace doorhop::platform::host::terminal
