#include "textio/item_reader.h"

#include <array>

#include "textio/file_names.h"

namespace doorhop::textio {
namespace {

// The bytes that end a run of plain bytes inside an unquoted item, and
// inside a quoted one; everything else is gathered as it stands.
constexpr std::array<bool, 256> Stops(std::string_view bytes) {
  std::array<bool, 256> stops{};
  stops[0x00] = true;  // dropped
  stops[0x1A] = true;  // the end of the data
  for (char c : bytes) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}
constexpr std::array<bool, 256> kUnquotedStops = Stops(",\r\n");
constexpr std::array<bool, 256> kQuotedStops = Stops("\"");

// The value of an unquoted item in the bytes gathered for it: without the
// blanks and tabs in front; then either the text after a leading double
// quote up to the next one (or to the end), or all of it without the
// blanks at its end.
[[gnu::always_inline]] inline std::string_view ValueIn(std::string_view gathered) {
  const char* start = gathered.data();
  const char* end = start + gathered.size();
  while (start != end && (*start == ' ' || *start == '\t')) ++start;
  if (start != end && *start == '"') {
    const char* close = ++start;
    while (close != end && *close != '"') ++close;
    return std::string_view(start, static_cast<std::size_t>(close - start));
  }
  while (end != start && end[-1] == ' ') --end;
  return std::string_view(start, static_cast<std::size_t>(end - start));
}

}  // namespace

void ItemReader::Open(std::string_view name) {
  path = CompletePathOrFail(program, name, platform::Access::kRead);
  platform::Status status = program.dos().Open(path, platform::Access::kRead, &handle);
  if (!status.ok()) program.Fail(status.message());
  isOpen = true;
  count = 0;
  position = 0;
  atEnd = false;
  bufferStart = 0;
  itemStart.reset();
  atLineStart = true;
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
    program.Fail("an item of " + path + " spans " + std::to_string(kItemSpan) +
                 " bytes without ending");
  }
  std::size_t got = 0;
  platform::Status status =
      program.dos().Read(handle, std::span(buffer, kBlockSize), &got);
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

void ItemReader::GatherRun(std::string& item, std::size_t& gathered, const bool* stops) {
  const std::uint8_t* start = buffer + position;
  const std::uint8_t* end = start;
  while (!stops[*end]) ++end;  // the NUL after the data stops it too
  std::size_t run = static_cast<std::size_t>(end - start);
  if (run == 0) return;
  if (gathered + run >= kItemLimit) {
    program.Fail("an item of " + path + " reaches " + std::to_string(kItemLimit) + " bytes");
  }
  gathered += run;
  AppendToItem(item, std::string_view(reinterpret_cast<const char*>(start), run));
  position += run;
}

void ItemReader::ConsumeLineEndAfterCr() {
  itemStart.reset();  // the item ended at the CR: the LF after it is no part of it
  int b = ReadByte();
  if (b != '\n' && b != kEnd) PutBack();
}

std::string ItemReader::ReadItem() {
  itemStart = bufferStart + position;
  std::string item = ReadItemFromHere();
  itemStart.reset();
  return item;
}

std::string ItemReader::ReadItemFromHere() {
  lastPlacement = {.wholeLine = atLineStart, .asWritten = true};
  int b = ReadByte();
  if (b == ' ') {
    lastPlacement.asWritten = false;
    do {
      b = ReadByte();
    } while (b == ' ');
  }
  if (b == kEnd) program.Fail("input past end of " + path);
  return b == '"' ? ReadQuoted() : ReadUnquoted(b);
}

std::string ItemReader::ReadQuoted() {
  lastPlacement = {};
  atLineStart = false;
  std::string item;
  std::size_t gathered = 1;  // the opening quote counts
  int b;
  while ((b = ReadByte()) != kEnd && b != '"') {
    if (b != 0) {
      PutBack();
      GatherRun(item, gathered, kQuotedStops.data());
    }
  }
  if (b == kEnd) return item;
  do {
    b = ReadByte();
  } while (b == ' ');
  if (b == '\r') {
    ConsumeLineEndAfterCr();
    atLineStart = true;
  } else if (b != ',' && b != kEnd) {
    PutBack();
  }
  return item;
}

// Most items, with the comma or CR that ends them, lie within the buffer
// and hold no LF or NUL: they are taken from it as they stand.
std::string ItemReader::ReadUnquoted(int b) {
  const std::uint8_t* start = buffer + position - 1;
  const std::uint8_t* end = start;
  while (!kUnquotedStops[*end]) ++end;  // the NUL after the data stops it too
  if (*end != ',' && *end != '\r') return ReadUnquotedAcrossBlocks(b);
  std::size_t gathered = static_cast<std::size_t>(end - start);
  std::string_view value =
      ValueIn(std::string_view(reinterpret_cast<const char*>(start), gathered));
  EndUnquoted(*end == '\r', value.size() == gathered);
  position = static_cast<std::size_t>(end - buffer) + 1;
  if (*end == '\r') {
    if (position == count) {
      // The LF may be in the next block, which the buffer must be free for.
      std::string item = NewItem(value);
      ConsumeLineEndAfterCr();
      return item;
    }
    if (buffer[position] == '\n') ++position;
  }
  return NewItem(value);
}

std::string ItemReader::NewItem(std::string_view value) {
  // Most items are short enough for the string to hold them itself, in no
  // block of memory. Built from byte pointers, such a string copies its few
  // bytes in a loop rather than through a call of memcpy.
  if (value.size() <= std::string().capacity()) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(value.data());
    return std::string(first, first + value.size());
  }
  std::string item;
  AppendToItem(item, value);
  return item;
}

std::string ItemReader::ReadUnquotedAcrossBlocks(int b) {
  std::string item;
  std::size_t gathered = 0;
  for (;;) {
    if (b == ',' || b == kEnd) break;
    if (b == '\r') {
      ConsumeLineEndAfterCr();
      break;
    }
    if (b == '\n') {
      // A run of LFs is dropped, and a CR right after it with them: the
      // next line runs into this one.
      lastPlacement = {};
      do {
        b = ReadByte();
      } while (b == '\n');
      if (b == '\r') b = ReadByte();
      continue;
    }
    if (b != 0) {
      // The byte just read starts a run of plain bytes: gather them at once.
      PutBack();
      GatherRun(item, gathered, kUnquotedStops.data());
    } else {
      lastPlacement.asWritten = false;
    }
    b = ReadByte();
  }
  std::string_view value = ValueIn(item);
  EndUnquoted(b == '\r' || (b == kEnd && !EndedByCtrlZ()), value.size() == item.size());
  // Cut down to its value where it stands: no second block for it.
  std::size_t start = static_cast<std::size_t>(value.data() - item.data());
  item.resize(start + value.size());
  item.erase(0, start);
  return item;
}

}  // namespace doorhop::textio
