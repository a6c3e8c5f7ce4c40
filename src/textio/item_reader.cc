#include "textio/item_reader.h"

#include <new>

#include "textio/file_names.h"

namespace doorhop::textio {

void ItemReader::Open(std::string_view name) {
  PathToOpen target = CompletePathOrFail(program, name, platform::Access::kRead);
  path = target.path;
  platform::Status status = program.dos().Open(target.path, platform::Access::kRead, &handle);
  if (!status.ok()) program.Fail(status.message());
  isOpen = true;
  count = 0;
  position = 0;
  atEnd = false;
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
  std::size_t got = 0;
  platform::Status status = program.dos().Read(handle, std::span(buffer), &got);
  if (!status.ok()) program.Fail(status.message());
  position = 0;
  count = got;
  if (got == 0) {
    atEnd = true;
    return false;
  }
  return true;
}

void ItemReader::Gather(std::string& item, std::size_t& gathered, int b) {
  if (++gathered >= kItemLimit) {
    program.Fail("an item of " + path + " reaches " + std::to_string(kItemLimit) + " bytes");
  }
  try {
    item.push_back(static_cast<char>(b));
  } catch (const std::bad_alloc&) {
    program.Fail("out of memory for an item of " + path);
  }
}

void ItemReader::ConsumeLineEndAfterCr() {
  int b = ReadByte();
  if (b != '\n' && b != kEnd) PutBack();
}

std::string ItemReader::ReadItem() {
  int b;
  do {
    b = ReadByte();
  } while (b == ' ');
  if (b == kEnd) program.Fail("input past end of " + path);
  return b == '"' ? ReadQuoted() : ReadUnquoted(b);
}

std::string ItemReader::ReadQuoted() {
  std::string item;
  std::size_t gathered = 1;  // the opening quote counts
  int b;
  while ((b = ReadByte()) != kEnd && b != '"') {
    if (b != 0) Gather(item, gathered, b);
  }
  if (b == kEnd) return item;
  do {
    b = ReadByte();
  } while (b == ' ');
  if (b == '\r') {
    ConsumeLineEndAfterCr();
  } else if (b != ',' && b != kEnd) {
    PutBack();
  }
  return item;
}

std::string ItemReader::ReadUnquoted(int b) {
  std::string item;
  std::size_t gathered = 0;
  for (;;) {
    if (b == ',' || b == kEnd) break;
    if (b == '\r') {
      ConsumeLineEndAfterCr();
      break;
    }
    if (b == '\n') {
      // A run of LFs is dropped, and a CR right after it with them.
      do {
        b = ReadByte();
      } while (b == '\n');
      if (b == '\r') b = ReadByte();
      continue;
    }
    if (b != 0) Gather(item, gathered, b);
    b = ReadByte();
  }

  std::size_t start = item.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  if (item[start] == '"') {
    std::size_t close = item.find('"', start + 1);
    return item.substr(start + 1, close == std::string::npos ? std::string::npos
                                                             : close - start - 1);
  }
  std::size_t end = item.find_last_not_of(' ');
  return item.substr(start, end + 1 - start);
}

bool ItemReader::AtEnd() {
  if (ReadByte() == kEnd) return true;
  PutBack();
  return false;
}

}  // namespace doorhop::textio
