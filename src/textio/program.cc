#include "textio/program.h"

#include <algorithm>
#include <cstdlib>

#include "textio/message_text.h"

namespace doorhop::textio {

Program::Program(platform::Platform platform)
    : machine(platform), formerBreakChecking(platform.dos.BreakChecking()) {
  machine.dos.SetBreakChecking(false);
  machine.memory.SetExhaustionHandler(this);
}

Program::~Program() { machine.memory.SetExhaustionHandler(nullptr); }

void Program::Fail(std::string_view what) {
  AllowTermination();
  if (failures == nullptr) End(ExitStatus::kFailure);
  failures->RaiseFailure(what);
  std::abort();  // RaiseFailure never returns
}

void Program::Fail(std::initializer_list<std::string_view> pieces) { Fail(Joined(pieces)); }

void Program::Grow(std::string& text, std::size_t more, std::string_view what,
                   std::string_view path) {
  std::size_t capacity = std::max(text.size() + more, 2 * text.capacity());
  // The block holds the text's terminating NUL as well.
  if (!machine.memory.HasRoomFor(capacity + 1)) {
    Fail({"out of memory for ", what, path});
  }
  text.reserve(capacity);
}

void Program::MemoryExhausted() { Fail("out of memory"); }

void Program::DeferTermination() {
  if (terminationDeferred) return;
  terminationDeferred = true;
  machine.dos.DeferTermination();
}

void Program::AllowTermination() {
  if (!terminationDeferred) return;
  terminationDeferred = false;
  machine.dos.AllowTermination();
}

void Program::Opened(OpenFile* file) {
  file->openedBefore = lastOpened;
  lastOpened = file;
}

// Files are mostly closed in the reverse order of their opening: the
// search starts from the last one opened.
void Program::Closed(OpenFile* file) {
  for (OpenFile** link = &lastOpened; *link != nullptr; link = &(*link)->openedBefore) {
    if (*link == file) {
      *link = file->openedBefore;
      file->openedBefore = nullptr;
      return;
    }
  }
}

void Program::End(ExitStatus status) {
  // A file is taken off the list before it is closed, so that a failure
  // while it closes (which ends the program from here again) never meets
  // the same file twice.
  while (lastOpened != nullptr) {
    OpenFile* file = lastOpened;
    lastOpened = file->openedBefore;
    file->openedBefore = nullptr;
    file->CloseAtEnd();
  }
  AllowTermination();
  machine.dos.SetBreakChecking(formerBreakChecking);
  machine.dos.Exit(static_cast<int>(status));
  std::abort();  // Exit never returns
}

}  // namespace doorhop::textio
