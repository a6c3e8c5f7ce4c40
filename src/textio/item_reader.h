// Reads a text input file (the configuration file, the door file) as a
// stream of items. Items are separated by commas and line ends (what ends
// a line is the machine's rule, platform::LineEnds); a double quote at the
// start of an item protects commas and line ends; blanks around an
// unquoted item are dropped; a Ctrl-Z ends the file's data.
#ifndef DOORHOP_TEXTIO_ITEM_READER_H_
#define DOORHOP_TEXTIO_ITEM_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textio/file_names.h"
#include "textio/program.h"

namespace doorhop::textio {

class ItemReader final : public OpenFile {
 public:
  /// Bytes read from the file per operating-system read.
  static constexpr std::size_t kBlockSize = 512;
  /// An item fails once this many bytes have been gathered for it (the
  /// opening quote of a quoted item counts among them).
  static constexpr std::size_t kItemLimit = 32767;
  /// An item also fails once it has taken this many bytes of the file
  /// without ending, counting what it drops (blanks, NUL bytes, LFs): a
  /// device that gives NUL bytes for ever must end the read, not hold it.
  /// The span is looked at as each block is read, so an item fails within
  /// a block's length past it.
  static constexpr std::size_t kItemSpan = 2 * kItemLimit;

  explicit ItemReader(Program& program)
      : program(program), lfEndsLines(program.lineEnds() == platform::LineEnds::kCrOrLf) {}

  /// Opens the file for reading from its first byte; the path is completed
  /// and checked as a DOS file name first. A failure goes to Program::Fail.
  /// REQUIRES: not open.
  void Open(std::string_view path);

  /// How an item lay in the file.
  struct Placement {
    /// The item was a line of the file of its own: it began where a line
    /// begins (at the file's first byte, or after the line end that ended
    /// the item before), was not a quoted item, ended at a line end or at
    /// the physical end of the file (not at a comma, nor at a Ctrl-Z, after
    /// which the line goes on in the file), and no other line ran into it
    /// (no LF was dropped inside it, as LineEnds::kCr drops an LF alone).
    /// The line ends around it are of the form of the file's first line
    /// end (CR LF, CR, LF or LF CR): a line end of another form ends the
    /// item, but neither the line before it nor the one after it is whole.
    /// Blanks may have been trimmed around it.
    bool wholeLine = false;
    /// The item's value is every byte the file holds from where the item
    /// began to where it ended: no blank or tab trimmed, no NUL or LF
    /// dropped, not taken from between quotes.
    bool asWritten = false;
  };

  /// Reads the next item into `item`, in place of what it held, without
  /// any translation of its bytes: a text that already has the room for it
  /// takes no new block. Fails (Program::Fail) when no item is left, when a
  /// read of the file is refused, when the item reaches kItemLimit bytes or
  /// spans kItemSpan bytes of the file, and when the memory for it is
  /// refused (Program::Append). REQUIRES: open.
  void ReadItem(std::string& item);
  /// The same, into a new text.
  std::string ReadItem() {
    std::string item;
    ReadItem(item);
    return item;
  }

  /// How the item that ReadItem last returned lay in the file. While items
  /// 1 to n have all been whole lines, item n stood on line n; when it is
  /// also as written, it is every byte of that line. REQUIRES: an item was
  /// read since the file was opened.
  Placement placement() const { return lastPlacement; }

  /// True when nothing but, at most, a Ctrl-Z and what follows it is left.
  /// Consumes nothing. A refused read fails. REQUIRES: open.
  bool AtEnd() {
    if (position < count) return buffer[position] == 0x1A;
    if (ReadByte() == kEnd) return true;
    PutBack();
    return false;
  }

  /// Closes the file; what is left unread is ignored. A refused close fails.
  void Close();

  void CloseAtEnd() override { Close(); }

 private:
  static constexpr int kEnd = -1;

  // The next byte, or kEnd at the physical end of the file or at a Ctrl-Z.
  // A Ctrl-Z stays in the buffer, unreturned, for EndedByCtrlZ.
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
  bool IsLineEnd(int b) const { return b == '\r' || (b == '\n' && lfEndsLines); }
  // Consumes the other byte of a line end whose first byte, `first`, was
  // just read, when it comes right after it; the next item begins a line.
  void ConsumeLineEnd(int first);
  // Gathers into `item` the bytes from here up to the next byte whose stop
  // bits hold `stop` (item_reader.cc) or the end of the data, a block's
  // worth at a time, and reads the byte that ended them, as ReadByte would.
  // REQUIRES: not at the end.
  int GatherRun(std::string& item, std::uint8_t stop);
  [[noreturn, gnu::cold]] void FailAtTheLimit();
  // After ReadByte gave kEnd: whether a Ctrl-Z ended the data (it stays in
  // the buffer), rather than the physical end of the file.
  bool EndedByCtrlZ() const { return position < count; }
  // The item after its opening quote, into the empty `item`. Returns the
  // byte read after it that ended it, a comma or the first byte of a line
  // end, or kEnd for none.
  int ReadQuoted(std::string& item);
  // The item whose first byte, no blank and no quote, is the next one,
  // into the empty `item`. Returns the byte that ended it, as ReadQuoted.
  int ReadUnquoted(std::string& item);
  // Cuts an unquoted item down to its value; returns `end`.
  int Trimmed(std::string& item, int end);

  // The fields read at every byte come first, near the object's start,
  // where the DOS build reaches them with the shortest instructions.
  Program& program;
  std::size_t count = 0;
  std::size_t position = 0;
  bool atEnd = false;
  const bool lfEndsLines;
  // Whether the next item begins where a line begins.
  bool atLineStart = true;
  bool isOpen = false;
  // The form of the file's first line end (its first byte and whether the
  // other byte of the pair came after it), 0 before the first.
  std::uint8_t fileLineEnd = 0;
  Placement lastPlacement;
  platform::Handle handle = -1;
  // Bytes of the file before those in the buffer, and where the item being
  // read began (while one is read): for kItemSpan. They count modulo the
  // word, which their difference does not reach.
  std::size_t bufferStart = 0;
  std::optional<std::size_t> itemStart;
  PathText path;
  // One more byte than a block: a NUL after the bytes read ends a run
  // (GatherRun) without a test for the buffer's end.
  std::uint8_t buffer[kBlockSize + 1];
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_ITEM_READER_H_
