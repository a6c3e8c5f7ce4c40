// The item reader over any bytes, read in any sequence of ReadItem and
// AtEnd, under both line rules, gives what a plain model of the item rules
// gives: the same items, placed the same, the same answers of AtEnd and the
// same end of input. It never reads more blocks than the file holds, nor
// breaks a rule of the simulated machine. While every item so far was a
// whole line, an item as written is exactly the line of the file it is
// numbered by.
//
// Input: a byte of script (bit n set: step n, mod 8, reads an item; else it
// asks AtEnd), a byte that sets the length of a filler line read first (so
// that every byte lands anywhere in its block), a byte whose low two bits
// choose the filler's line end (CR LF, LF, CR or LF CR: the file's own, as
// its first), then the file. Files stay far below the item limits, which
// the unit tests cover.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "failure_catcher.h"
#include "textio/item_reader.h"

namespace {

using doorhop::platform::LineEnds;
using doorhop::textio::ItemReader;

constexpr int kEnd = -1;

// The item rules, read straight off the bytes before the first Ctrl-Z, one
// byte at a time.
class ItemModel {
 public:
  ItemModel(std::string_view file, LineEnds lineEnds)
      : data(file.substr(0, file.find('\x1a'))),
        endedByCtrlZ(data.size() < file.size()),
        lfEndsLines(lineEnds == LineEnds::kCrOrLf) {}

  bool AtEnd() const { return at == data.size(); }

  // The next item with its placement, as the reader's steps show it; "end"
  // when none is left.
  std::string ReadItem() {
    bool beganALine = atLineStart;
    atLineStart = false;
    std::size_t begin = at;
    while (Peek() == ' ') ++at;
    if (Peek() == kEnd) return "end";
    std::string value;
    bool whole = false;
    if (Peek() == '"') {
      ++at;
      while (Peek() != kEnd && Peek() != '"') Gather(value);
      std::size_t end = at;
      if (Peek() == '"') {
        ++at;
        while (Peek() == ' ') ++at;
        if (IsLineEnd(Peek())) {
          EndLine();
        } else if (Peek() == ',') {
          ++at;
        }
      }
      return Step(value, false, data.substr(begin, end - begin));
    }
    std::string gathered;
    bool droppedAnLf = false;
    while (Peek() != kEnd && Peek() != ',' && !IsLineEnd(Peek())) {
      if (Peek() == '\n') {
        droppedAnLf = true;
        while (Peek() == '\n') ++at;
        if (Peek() == '\r') ++at;
      } else {
        Gather(gathered);
      }
    }
    std::size_t end = at;
    if (Peek() == ',') {
      ++at;
    } else if (IsLineEnd(Peek())) {
      whole = EndLine();
    } else {
      whole = !endedByCtrlZ;
    }
    value = ValueOf(gathered);
    return Step(value, beganALine && whole && !droppedAnLf, data.substr(begin, end - begin));
  }

 private:
  int Peek() const { return at < data.size() ? static_cast<unsigned char>(data[at]) : kEnd; }
  bool IsLineEnd(int b) const { return b == '\r' || (b == '\n' && lfEndsLines); }
  void Gather(std::string& bytes) {
    if (data[at] != '\0') bytes += data[at];
    ++at;
  }
  // Consumes a line end: its first byte, and the other one right after it.
  // True when it has the form of the file's first line end: only such a
  // line end ends a whole line and begins the next.
  bool EndLine() {
    std::string form(1, data[at++]);
    if (Peek() == (form[0] == '\r' ? '\n' : '\r')) form += data[at++];
    if (fileLineEnd.empty()) fileLineEnd = form;
    atLineStart = form == fileLineEnd;
    return atLineStart;
  }
  // Leading blanks and tabs go; then the text inside a leading quote, or
  // all without the blanks at its end.
  static std::string ValueOf(std::string bytes) {
    bytes.erase(0, bytes.find_first_not_of(" \t"));
    if (!bytes.empty() && bytes[0] == '"') return bytes.substr(1, bytes.find('"', 1) - 1);
    std::size_t last = bytes.find_last_not_of(' ');
    return last == std::string::npos ? "" : bytes.substr(0, last + 1);
  }
  // `written`: the file's bytes from where the item began to where it ended.
  static std::string Step(const std::string& value, bool whole, std::string_view written) {
    return std::string(whole ? "W" : "-") + (value == written ? "A" : "-") + "[" + value + "]";
  }

  std::string_view data;
  bool endedByCtrlZ;
  bool lfEndsLines;
  std::size_t at = 0;
  bool atLineStart = true;
  std::string fileLineEnd;  // empty before the first
};

// The lines of the data before the first Ctrl-Z, split at every line end.
std::vector<std::string_view> LinesOf(std::string_view file, LineEnds lineEnds) {
  std::string_view data = file.substr(0, file.find('\x1a'));
  std::string_view ends = lineEnds == LineEnds::kCr ? "\r" : "\r\n";
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = data.find_first_of(ends, start);
    lines.push_back(data.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
    char other = data[end] == '\r' ? '\n' : '\r';
    if (start < data.size() && data[start] == other) ++start;
  }
}

void ReadAndCompare(std::string_view file, std::uint8_t script, LineEnds lineEnds) {
  using namespace doorhop;
  test::ProgramOnSim sim(lineEnds);
  sim.machine.dos.AddFile("C:\\T.TXT", file);
  ItemReader reader(*sim.program);
  reader.Open("C:\\T.TXT");
  ItemModel model(file, lineEnds);
  std::vector<std::string_view> lines = LinesOf(file, lineEnds);
  bool allWholeLines = true;
  std::size_t itemsRead = 0;
  std::size_t stepCount = 2 * file.size() + 16;
  // One text for every item, as the program's records are read into: an
  // item must replace what the text held, whatever its room.
  std::string item;
  for (std::size_t step = 0; step < stepCount; ++step) {
    if (((script >> (step % 8)) & 1) == 0) {
      bool atEnd = model.AtEnd();
      if (reader.AtEnd() != atEnd) std::abort();
      if (atEnd && script == 0) break;
      continue;
    }
    std::string expected = model.ReadItem();
    try {
      reader.ReadItem(item);
      ItemReader::Placement placement = reader.placement();
      std::string got = std::string(placement.wholeLine ? "W" : "-") +
                        (placement.asWritten ? "A" : "-") + "[" + item + "]";
      if (got != expected) std::abort();
      allWholeLines = allWholeLines && placement.wholeLine;
      if (allWholeLines && placement.asWritten &&
          (itemsRead >= lines.size() || item != lines[itemsRead])) {
        std::abort();
      }
      ++itemsRead;
    } catch (const test::Failed& failed) {
      if (expected != "end" || !failed.what.starts_with("input past end of ")) std::abort();
      break;
    }
  }
  reader.Close();
  std::size_t reads = sim.machine.dos.CallsOf(platform::sim::Op::kRead).size();
  // One read per block, and one more that finds the end.
  if (reads > file.size() / ItemReader::kBlockSize + 2) std::abort();
  if (!sim.machine.Violations().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 16384) return 0;
  std::uint8_t script = data[0];
  // The filler line takes 1 to 512 bytes: every byte of the content can
  // come first in a block.
  static constexpr const char* kLineEnds[] = {"\r\n", "\n", "\r", "\n\r"};
  std::string file(2 * std::size_t{data[1]}, 'f');
  file += kLineEnds[data[2] & 3];
  file.append(reinterpret_cast<const char*>(data) + 3, size - 3);
  ReadAndCompare(file, script, LineEnds::kCr);
  ReadAndCompare(file, script, LineEnds::kCrOrLf);
  return 0;
}
