// Writes a text file line by line: each line's bytes, then CR LF, and
// nothing else (no end-of-file byte). Output is collected in a block buffer
// and written to the operating system block by block.
#ifndef DOORHOP_TEXTIO_TEXT_WRITER_H_
#define DOORHOP_TEXTIO_TEXT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/file_names.h"
#include "textio/program.h"

namespace doorhop::textio {

class TextWriter final : public OpenFile {
 public:
  static constexpr std::size_t kBlockSize = 512;

  /// What becomes of a disk file whose writing failed (a refused or short
  /// write) before the failure is raised. It is never removed.
  enum class OnFailedWrite : std::uint8_t {
    kKeep,     // it keeps what the operating system took
    kCutBack,  // it is cut back to length 0, so it never holds part of a line;
               // when the cut is refused too, it keeps what was taken
  };

  explicit TextWriter(Program& program) : program(program) {}

  /// Opens the file for writing; the path is completed and checked as a DOS
  /// file name first. An existing file keeps its content until the first
  /// write to the operating system, which cuts it to length 0; a missing
  /// one is created. A character device (NUL, the console) gets raw mode, a
  /// one-byte buffer, and no cut. A failure goes to Program::Fail and leaves
  /// no file open. REQUIRES: not open.
  void Open(std::string_view path, OnFailedWrite onFailedWrite = OnFailedWrite::kKeep);

  /// Appends the text's bytes unchanged, then CR LF (for a device, bytes 1Ah
  /// are dropped and the line is written out at once). Fails only when a
  /// full buffer must be written out and that write fails.
  void WriteLine(std::string_view text);

  /// Writes out what is buffered (a file with nothing written ends with
  /// length 0) and closes the file; the file is closed also when that fails.
  ///
  /// From the creation of a missing file, or the cut of an existing one,
  /// until the file is closed, termination from outside (a hang-up) is
  /// deferred: such an end leaves the file as it was or with every line
  /// written, never part of them.
  void Close();

  void CloseAtEnd() override { Close(); }

 private:
  // Whether a failed write closes the file before the failure is raised,
  // or leaves it open for the end of the program.
  enum class FileOnFailure : std::uint8_t { kLeftOpen, kClosedFirst };

  // Appends `bytes` to the buffer, and writes out every buffer they fill
  // that more of them follow.
  void Put(std::string_view bytes);
  // `onRefusal` is what a refused write does with the file; a short write
  // always closes it first.
  void Flush(FileOnFailure onRefusal);
  [[noreturn]] void FailWrite(FileOnFailure file, std::string_view failure);

  // The fields every put reads come first, near the object's start,
  // where the DOS build reaches them with the shortest instructions.
  Program& program;
  std::size_t capacity = kBlockSize;
  std::size_t count = 0;
  bool isDevice = false;
  bool isOpen = false;
  bool truncatePending = false;
  OnFailedWrite onFailedWrite = OnFailedWrite::kKeep;
  platform::Handle handle = -1;
  PathText path;
  std::uint8_t buffer[kBlockSize];
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_TEXT_WRITER_H_
