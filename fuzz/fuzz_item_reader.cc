// The item reader over any bytes, read in any sequence of ReadItem and
// AtEnd: it never crashes, never returns an item at or over the limit or
// holding a NUL byte, and never reads more blocks than the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "failure_catcher.h"
#include "textio/item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace doorhop;
  if (size == 0) return 0;
  std::uint8_t script = data[0];  // bit n set: step n (mod 8) reads an item
  std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing::ProgramOnSim sim;
  sim.machine.dos.AddFile("C:\\T.TXT", content);
  textio::ItemReader reader(*sim.program);
  reader.Open("C:\\T.TXT");
  std::size_t steps = 2 * content.size() + 16;
  for (std::size_t step = 0; step < steps; ++step) {
    try {
      if ((script >> (step % 8)) & 1) {
        std::string item = reader.ReadItem();
        if (item.size() >= textio::ItemReader::kItemLimit) std::abort();
        if (item.find('\0') != std::string::npos) std::abort();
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
  if (!sim.machine.dos.Violations().empty()) std::abort();
  return 0;
}
