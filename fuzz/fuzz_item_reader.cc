// The item reader over any bytes, read in any sequence of ReadItem and
// AtEnd: it never crashes, never returns an item at or over the limit or
// holding a NUL byte, and never reads more blocks than the file holds.
// While every item so far was a whole line, an item as written is exactly
// the line of the file it is numbered by.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "failure_catcher.h"
#include "textio/item_reader.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop;
  if (size == 0) return 0;
  std::uint8_t script = data[0];  // bit n set: step n (mod 8) reads an item
  std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing::ProgramOnSim sim;
  sim.machine.dos.AddFile("C:\\T.TXT", content);
  textio::ItemReader reader(*sim.program);
  reader.Open("C:\\T.TXT");
  std::vector<std::string_view> lines = LinesOf(content);
  std::size_t itemsRead = 0;
  bool allWholeLines = true;
  std::size_t steps = 2 * content.size() + 16;
  for (std::size_t step = 0; step < steps; ++step) {
    try {
      if ((script >> (step % 8)) & 1) {
        std::string item = reader.ReadItem();
        if (item.size() >= textio::ItemReader::kItemLimit) std::abort();
        if (item.find('\0') != std::string::npos) std::abort();
        textio::ItemReader::Placement placement = reader.placement();
        allWholeLines = allWholeLines && placement.wholeLine;
        if (allWholeLines && placement.asWritten &&
            (itemsRead >= lines.size() || item != lines[itemsRead])) {
          std::abort();
        }
        ++itemsRead;
      } else {
        bool atEnd = reader.AtEnd();
        if (atEnd && script == 0) break;
      }
    } catch (const testing::Failed&) {
      break;
    }
  }
  reader.Close();
  std::size_t reads = sim.machine.dos.CallsOf(sim::Op::kRead).size();
  // One read per block, and one more that finds the end.
  if (reads > content.size() / textio::ItemReader::kBlockSize + 2) std::abort();
  if (!sim.machine.Violations().empty()) std::abort();
  return 0;
}
