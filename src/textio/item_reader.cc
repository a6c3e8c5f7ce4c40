#include "textio/item_reader.h"

#include <array>

#include "textio/file_names.h"
#include "textio/message_text.h"

namespace doorhop::textio {
namespace {

// The bytes that end a run of plain bytes inside an unquoted item, and
// inside a quoted one, a bit each: NUL is dropped and Ctrl-Z ends the
// data, in both.
constexpr std::uint8_t kUnquotedStop = 1;
constexpr std::uint8_t kQuotedStop = 2;
constexpr std::array<std::uint8_t, 256> kStops = [] {
  std::array<std::uint8_t, 256> stops{};
  stops[0x00] = stops[0x1A] = kUnquotedStop | kQuotedStop;
  stops[','] = stops['\r'] = stops['\n'] = kUnquotedStop;
  stops['"'] = kQuotedStop;
  return stops;
}();

constexpr std::string_view kAnItemOf = "an item of ";

// The value of an unquoted item in the bytes gathered for it: without the
// blanks and tabs in front; then either the text after a leading double
// quote up to the next one (or to the end), or all of it without the
// blanks at its end.
std::string_view ValueIn(std::string_view gathered) {
  std::size_t start = 0;
  while (start < gathered.size() && (gathered[start] == ' ' || gathered[start] == '\t')) ++start;
  gathered.remove_prefix(start);
  if (gathered.starts_with('"')) {
    gathered.remove_prefix(1);
    return gathered.substr(0, gathered.find('"'));
  }
  while (gathered.ends_with(' ')) gathered.remove_suffix(1);
  return gathered;
}

}  // namespace

void ItemReader::Open(std::string_view name) {
  path = CompletePathOrFail(program, name);
  platform::Status status = program.dos().Open(path, platform::Access::kRead, &handle);
  if (!status.ok()) program.Fail(status.message());
  isOpen = true;
  count = 0;
  position = 0;
  buffer[0] = 0;
  atEnd = false;
  bufferStart = 0;
  itemStart.reset();
  atLineStart = true;
  fileLineEnd = 0;
  lastPlacement = {};
  program.Opened(this);
}

void ItemReader::Close() {
  if (!isOpen) return;
  isOpen = false;
  program.Closed(this);
  platform::Status status = program.dos().Close(handle);
  if (!status.ok()) program.Fail(status.message());
}

bool ItemReader::Refill() {
  bufferStart += count;
  if (itemStart && bufferStart - *itemStart >= kItemSpan) {
    program.Fail({kAnItemOf, path, " spans ", Decimal(kItemSpan), " bytes without ending"});
  }
  std::size_t got = 0;
  platform::Status status = program.dos().Read(handle, std::span(buffer, kBlockSize), &got);
  if (!status.ok()) program.Fail(status.message());
  position = 0;
  count = got;
  buffer[count] = 0;
  if (got == 0) {
    atEnd = true;
    return false;
  }
  return true;
}

int ItemReader::GatherRun(std::string& item, std::uint8_t stop) {
  do {
    const std::uint8_t* start = buffer + position;
    const std::uint8_t* end = start;
    while ((kStops[*end] & stop) == 0) ++end;
    std::size_t run = static_cast<std::size_t>(end - start);
    // All that was gathered is in the item, but for a quoted item's quote.
    const std::size_t gathered = item.size() + (stop == kQuotedStop ? 1 : 0);
    if (gathered + run >= kItemLimit) FailAtTheLimit();
    position += run;
    program.Append(item, std::string_view(reinterpret_cast<const char*>(start), run), kAnItemOf,
                   path);
  } while (position == count && Refill());
  // The run ended at a stop byte in the buffer, or Refill found the end.
  if (position == count) return kEnd;
  std::uint8_t b = buffer[position];
  if (b == 0x1A) {
    atEnd = true;
    return kEnd;
  }
  ++position;
  return b;
}

void ItemReader::FailAtTheLimit() {
  program.Fail({kAnItemOf, path, " reaches ", Decimal(kItemLimit), " bytes"});
}

void ItemReader::ConsumeLineEnd(int first) {
  itemStart.reset();  // the item has ended: the rest of the line end is no part of it
  const int second = first == '\r' ? '\n' : '\r';
  bool pair;
  if (position < count) {
    // Neither byte of a pair is a Ctrl-Z: no need to stop at one.
    pair = buffer[position] == second;
    if (pair) ++position;
  } else {
    int b = ReadByte();
    pair = b == second;
    if (!pair && b != kEnd) PutBack();
  }
  // A line end other than the file's first is no line end of the file's
  // own: a caller who slips a lone LF or CR into a name would otherwise
  // end the line there and make what came before it a whole line.
  const auto form = static_cast<std::uint8_t>(first << 1 | (pair ? 1 : 0));
  if (fileLineEnd == 0) fileLineEnd = form;
  atLineStart = form == fileLineEnd;
  if (!atLineStart) lastPlacement.wholeLine = false;
}

void ItemReader::ReadItem(std::string& item) {
  item.clear();
  itemStart = bufferStart + position;
  lastPlacement = {.wholeLine = atLineStart, .asWritten = true};
  atLineStart = false;
  // Most items start with a plain byte in the buffer: a blank, a quote,
  // or what may be the end of the data are looked at byte by byte.
  const std::uint8_t first = buffer[position];
  bool quoted = false;
  if (first == ' ' || first == '"' || first == 0 || first == 0x1A) {
    int b = ReadByte();
    for (; b == ' '; b = ReadByte()) lastPlacement.asWritten = false;
    if (b == kEnd) program.Fail({"input past end of ", path});
    quoted = b == '"';
    if (!quoted) PutBack();
  }
  const int end = quoted ? ReadQuoted(item) : ReadUnquoted(item);
  if (IsLineEnd(end)) {
    ConsumeLineEnd(end);
  } else if (end == ',' || EndedByCtrlZ()) {
    lastPlacement.wholeLine = false;  // its line goes on in the file
  }
  itemStart.reset();
}

int ItemReader::ReadQuoted(std::string& item) {
  lastPlacement = {};
  int b;
  do {
    b = GatherRun(item, kQuotedStop);
  } while (b == 0);
  if (b == kEnd) return b;
  do {
    b = ReadByte();
  } while (b == ' ');
  if (IsLineEnd(b) || b == ',' || b == kEnd) return b;
  PutBack();  // the first byte of the next item
  return kEnd;
}

int ItemReader::ReadUnquoted(std::string& item) {
  // Most items lie in the buffer up to a comma or a line end, and fit the
  // text's block: they take one look here, and no block of the buffer
  // comes near kItemLimit.
  static_assert(kBlockSize < kItemLimit);
  const std::uint8_t* start = buffer + position;
  const std::uint8_t* end = start;
  while ((kStops[*end] & kUnquotedStop) == 0) ++end;
  int b = *end;
  const auto run = static_cast<std::size_t>(end - start);
  if ((b == ',' || IsLineEnd(b)) && run <= item.capacity() - item.size()) {
    item.append(reinterpret_cast<const char*>(start), run);
    position += run + 1;
    return Trimmed(item, b);
  }
  for (;;) {
    b = GatherRun(item, kUnquotedStop);
    if (b == 0) {
      lastPlacement.asWritten = false;
    } else if (b == '\n' && !lfEndsLines) {
      // An LF that ends no line is dropped with the LFs after it, and a CR
      // right after them with them: the next line runs into this one.
      lastPlacement = {};
      do {
        b = ReadByte();
      } while (b == '\n');
      if (b == kEnd) break;
      if (b != '\r') PutBack();
    } else {
      break;
    }
  }
  return Trimmed(item, b);
}

int ItemReader::Trimmed(std::string& item, int end) {
  // Only an item with a blank or a quote at its start, or a blank at its
  // end, has a value other than all of it.
  if (item.empty() ||
      (item.front() != ' ' && item.front() != '\t' && item.front() != '"' && item.back() != ' ')) {
    return end;
  }
  std::string_view value = ValueIn(item);
  lastPlacement.asWritten = false;
  // Cut down to its value where it stands: no second block for it.
  std::size_t start = static_cast<std::size_t>(value.data() - item.data());
  item.resize(start + value.size());
  if (start != 0) item.erase(0, start);
  return end;
}

}  // namespace doorhop::textio
