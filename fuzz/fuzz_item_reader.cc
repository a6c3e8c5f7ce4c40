// The item reader over any bytes, read in any sequence of ReadItem and
// AtEnd: it never crashes, never returns an item at or over the limit or
// holding a NUL byte, and never reads more blocks than the file holds.
// While every item so far was a whole line, an item as written is exactly
// the line of the file it is numbered by. Read again behind a filler line
// that moves every byte to another place in its block, the same bytes give
// the same items, placed the same, and fail the same: whether an item is
// taken from the buffer or gathered across blocks changes nothing.
//
// Input: a byte of script (bit n set: step n, mod 8, reads an item; else it
// asks AtEnd), a byte that sets the filler's length, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "failure_catcher.h"
#include "textio/item_reader.h"

namespace {

using doorhop::textio::ItemReader;

// The lines of the data before the first Ctrl-Z, each ended by a CR and the
// LF right after it, by a CR alone, or by the end of the data.
std::vector<std::string_view> LinesOf(std::string_view content) {
  std::string_view data = content.substr(0, content.find('\x1a'));
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t cr = data.find('\r', start);
    lines.push_back(data.substr(start, cr == std::string_view::npos ? cr : cr - start));
    if (cr == std::string_view::npos) return lines;
    start = cr + 1;
    if (start < data.size() && data[start] == '\n') ++start;
  }
}

// Reads `content`, behind `filler` (a line of its own, read first), by the
// script; returns what each step gave: an item with its placement, the
// answer of AtEnd, or the failure that ended the reading.
std::vector<std::string> ReadByScript(std::string_view filler, std::string_view content,
                                      std::uint8_t script) {
  using namespace doorhop;
  std::string file = std::string(filler) + std::string(content);
  test::ProgramOnSim sim;
  sim.machine.dos.AddFile("C:\\T.TXT", file);
  ItemReader reader(*sim.program);
  reader.Open("C:\\T.TXT");
  if (!filler.empty()) {
    std::string_view line = filler.substr(0, filler.size() - 2);
    if (reader.ReadItem() != line || !reader.placement().wholeLine ||
        !reader.placement().asWritten) {
      std::abort();
    }
  }
  std::vector<std::string_view> lines = LinesOf(content);
  std::vector<std::string> steps;
  bool allWholeLines = true;
  std::size_t itemsRead = 0;
  std::size_t stepCount = 2 * content.size() + 16;
  for (std::size_t step = 0; step < stepCount; ++step) {
    try {
      if ((script >> (step % 8)) & 1) {
        std::string item = reader.ReadItem();
        if (item.size() >= ItemReader::kItemLimit) std::abort();
        if (item.find('\0') != std::string::npos) std::abort();
        ItemReader::Placement placement = reader.placement();
        allWholeLines = allWholeLines && placement.wholeLine;
        if (allWholeLines && placement.asWritten &&
            (itemsRead >= lines.size() || item != lines[itemsRead])) {
          std::abort();
        }
        ++itemsRead;
        steps.push_back(std::string(placement.wholeLine ? "W" : "-") +
                        (placement.asWritten ? "A" : "-") + "[" + item + "]");
      } else {
        bool atEnd = reader.AtEnd();
        steps.push_back(atEnd ? "end" : "more");
        if (atEnd && script == 0) break;
      }
    } catch (const test::Failed& failed) {
      steps.push_back("failed: " + failed.what);
      break;
    }
  }
  reader.Close();
  std::size_t reads = sim.machine.dos.CallsOf(platform::sim::Op::kRead).size();
  // One read per block, and one more that finds the end.
  if (reads > file.size() / ItemReader::kBlockSize + 2) std::abort();
  if (!sim.machine.Violations().empty()) std::abort();
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::uint8_t script = data[0];
  // 2 to 512 bytes: the file's byte 512 - length comes first in a block.
  std::size_t fillerLength = 2 + data[1] % (ItemReader::kBlockSize - 1);
  std::string filler(fillerLength - 2, 'f');
  filler += "\r\n";
  std::string_view content(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (ReadByScript("", content, script) != ReadByScript(filler, content, script)) std::abort();
  return 0;
}
