// The running program as the text input and output code sees it: the
// platform it runs on, where failures go, the texts it builds, the files it
// holds open, and how it ends.
#ifndef DOORHOP_TEXTIO_PROGRAM_H_
#define DOORHOP_TEXTIO_PROGRAM_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/exit_status.h"

namespace doorhop::textio {

/// A file the program holds open; the end of the program closes it.
class OpenFile {
 public:
  /// Finishes and closes the file at the end of the program, as its own
  /// Close does; a failure goes to Program::Fail like any other.
  virtual void CloseAtEnd() = 0;

 protected:
  ~OpenFile() = default;

 private:
  friend class Program;
  // The file opened before this one and still open, while it is
  // registered: the program's open files are a list through them.
  OpenFile* openedBefore = nullptr;
};

/// Where failures go. The program's driver supplies it (the failure paths
/// of the door bridge); it never returns.
class FailureSink {
 public:
  [[noreturn]] virtual void RaiseFailure(std::string_view what) = 0;

 protected:
  ~FailureSink() = default;
};

class Program final : public platform::ExhaustionHandler {
 public:
  /// Switches break checking off for the run; End sets it back. While it
  /// lives, it is the platform's exhaustion handler (platform/memory.h).
  explicit Program(platform::Platform platform);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Dos& dos() { return machine.dos; }
  platform::Display& display() { return machine.display; }
  platform::Keyboard& keyboard() { return machine.keyboard; }
  platform::LineEnds lineEnds() const { return machine.lineEnds; }

  /// REQUIRES: set before the first failure can happen.
  void SetFailureSink(FailureSink* sink) { failures = sink; }

  /// Hands a failure, named by a short text, to the failure sink. Nothing of
  /// the failing operation runs afterwards.
  [[noreturn]] void Fail(std::string_view what);
  /// The same, with the text joined from `pieces`: a failure's text is
  /// made only when it comes.
  [[noreturn]] void Fail(std::initializer_list<std::string_view> pieces);

  /// Appends `bytes` to `text`. Every text that the program builds from a
  /// file's bytes or from pieces grows here: when it needs a larger block
  /// (at least twice its capacity, as the standard library would grow it),
  /// the platform is asked for that block first, and a refusal fails with
  /// "out of memory for " + `what` + `path`, `text` left as it was.
  /// Inlined: most appends fit, and then the check is all it adds.
  [[gnu::always_inline]] void Append(std::string& text, std::string_view bytes,
                                     std::string_view what, std::string_view path = {}) {
    if (bytes.size() > text.capacity() - text.size()) Grow(text, bytes.size(), what, path);
    text.append(bytes.data(), bytes.size());
  }

  /// Memory that ran out under an allocation that did not ask first: fails
  /// with "out of memory".
  [[noreturn]] void MemoryExhausted() override;

  /// Defers termination from outside the program (platform/dos.h,
  /// Dos::DeferTermination) while a file changes, and allows it again;
  /// calls need not pair up. A failure allows it before its path starts
  /// (the path may wait for a key), and so does the end of the program.
  void DeferTermination();
  void AllowTermination();

  /// Registers a file as open, or as closed again (a file not registered
  /// is left alone). REQUIRES for Opened: `file` is not registered.
  void Opened(OpenFile* file);
  void Closed(OpenFile* file);

  /// Ends the program: closes every file still open, the last opened first,
  /// sets break checking back and returns to the operating system.
  [[noreturn]] void End(ExitStatus status);

 private:
  // Gives `text` a block for `more` bytes beyond its size, asked of the
  // platform first (Append).
  void Grow(std::string& text, std::size_t more, std::string_view what, std::string_view path);

  platform::Platform machine;
  FailureSink* failures = nullptr;
  OpenFile* lastOpened = nullptr;  // the list of open files; null when empty
  bool formerBreakChecking;
  bool terminationDeferred = false;
};

}  // namespace doorhop::textio

#endif  // DOORHOP_TEXTIO_PROGRAM_H_
