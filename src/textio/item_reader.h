// Reads a text input file (the configuration file, the door file) as a
// stream of items. Items are separated by commas and line ends; a double
// quote at the start of an item protects commas and line ends; blanks
// around an unquoted item are dropped; a Ctrl-Z ends the file's data.
#ifndef DOORHOP_TEXTIO_ITEM_READER_H_
#define DOORHOP_TEXTIO_ITEM_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/program.h"

namespace doorhop::textio {

class ItemReader final : public OpenFile {
 public:
  /// Bytes read from the file per operating-system read.
  static constexpr std::size_t kBlockSize = 512;
  /// An item fails once this many bytes have been gathered for it (the
  /// opening quote of a quoted item counts among them).
  static constexpr std::size_t kItemLimit = 32767;

  explicit ItemReader(Program& program) : program(program) {}

  /// Opens the file for reading from its first byte; the path is completed
  /// and checked as a DOS file name first. A failure goes to Program::Fail.
  /// REQUIRES: not open.
  void Open(std::string_view path);

  /// Reads the next item, without any translation of its bytes. Fails
  /// (Program::Fail) when no item is left, when a read of the file is
  /// refused, and when the item reaches kItemLimit bytes or memory for it
  /// runs out. REQUIRES: open.
  std::string ReadItem();

  /// True when nothing but, at most, a Ctrl-Z and what follows it is left.
  /// Consumes nothing. A refused read fails. REQUIRES: open.
  bool AtEnd() {
    if (ReadByte() == kEnd) return true;
    PutBack();
    return false;
  }

  /// Closes the file; what is left unread is ignored. A refused close fails.
  void Close();

  void CloseAtEnd() override { Close(); }

 private:
  static constexpr int kEnd = -1;

  // The next byte, or kEnd at the physical end of the file or at a Ctrl-Z,
  // which is stepped back over so that it is never returned.
  int ReadByte() {
    if (atEnd) return kEnd;
    if (position == count && !Refill()) return kEnd;
    std::uint8_t b = buffer[position++];
    if (b == 0x1A) {
      --position;
      atEnd = true;
      return kEnd;
    }
    return b;
  }
  // Steps back over the byte just read.
  void PutBack() { --position; }
  bool Refill();
  // Gathers, at once, the run of bytes in the buffer from the current
  // position that are not one of `stops` (NUL and Ctrl-Z always stop it).
  void GatherRun(std::string& item, std::size_t& gathered, const bool* stops);
  void ConsumeLineEndAfterCr();
  std::string ReadQuoted();
  // An unquoted item whose first byte, `first`, was just read; most lie
  // within the buffer, the rest are gathered byte by byte across blocks.
  std::string ReadUnquoted(int first);
  std::string ReadUnquotedAcrossBlocks(int first);

  Program& program;
  platform::Handle handle = -1;
  bool isOpen = false;
  std::string path;
  // One more byte than a block: a NUL after the bytes read stops the scan
  // for the end of an item without a test for the buffer's end.
  std::uint8_t buffer[kBlockSize + 1];
  std::size_t count = 0;
  std::size_t position = 0;
  bool atEnd = false;
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_ITEM_READER_H_
