#include "platform/host/terminal/host_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/host/job_control.h"
#include "platform/host/terminal/cursor_report.h"

namespace doorhop::platform::host::terminal {
namespace {

// The input modes the program puts the terminal in.
enum Mode : int {
  kAsFound,  // the terminal's own, as the program found it
  kQuiet,    // no echo, no line editing: from the program's first use on
  kRaw,      // nor signal keys, nor input translation: the wait for a key
  kModeCount
};

// What the signal handlers need to set the terminal back. A signal handler
// can reach only static state, so this is the process's, not the
// HostTerminal's.
struct SavedTerminal {
  int inFd = -1;
  int outFd = -1;
  // The screen again, opened on its own without blocking, for the signal
  // handlers: a terminal the caller has stopped (Ctrl-S) must not keep a
  // handler, with every other signal blocked, in its write.
  int signalOutFd = -1;
  bool haveModes = false;
  struct termios modes[kModeCount];
  // The mode the program is in; set before the terminal is changed.
  volatile sig_atomic_t wanted = kAsFound;
  // Whether a mode other than the terminal's own was ever set: set before
  // it is, so that a signal in between still sets the terminal back.
  volatile sig_atomic_t changed = 0;
  char restoreText[64];
  std::size_t restoreLength = 0;
  char resumeText[64];
  std::size_t resumeLength = 0;
};
SavedTerminal saved;

// How a wait for one byte of input ended.
enum class ByteRead { kByte, kNothing, kHungUp };

// Waits at most `timeoutMs` for one byte from `fd` and reads just that
// byte. A signal (a stop and a continue) ends the wait with nothing.
ByteRead ReadByte(int fd, int timeoutMs, char* byte) {
  struct pollfd wait = {fd, POLLIN, 0};
  int ready = poll(&wait, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? ByteRead::kNothing : ByteRead::kHungUp;
  if (ready == 0) return ByteRead::kNothing;
  ssize_t n = ::read(fd, byte, 1);
  if (n == 1) return ByteRead::kByte;
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ByteRead::kNothing;
  return ByteRead::kHungUp;
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Async-signal-safe.
void Apply(int mode) {
  if (mode != kAsFound) saved.changed = 1;
  tcsetattr(saved.inFd, TCSANOW, &saved.modes[mode]);
}

// Async-signal-safe. Never waits for a stopped terminal, unless there was
// no /proc to open the non-blocking file through.
void Send(const char* text, std::size_t length) {
  int fd = saved.signalOutFd >= 0 ? saved.signalOutFd : saved.outFd;
  if (fd >= 0 && length > 0) (void)!::write(fd, text, length);
}

// Blocks the job-control stops while it lives, so that setting the terminal
// back never stops the program, also when it has been put in the
// background meanwhile: a write or a change of mode then simply happens.
// Async-signal-safe.
class TerminalStopsBlocked {
 public:
  TerminalStopsBlocked() {
    sigset_t stops;
    sigemptyset(&stops);
    AddTerminalStops(&stops);
    sigprocmask(SIG_BLOCK, &stops, &former);
  }
  ~TerminalStopsBlocked() { sigprocmask(SIG_SETMASK, &former, nullptr); }
  TerminalStopsBlocked(const TerminalStopsBlocked&) = delete;
  TerminalStopsBlocked& operator=(const TerminalStopsBlocked&) = delete;

 private:
  sigset_t former;
};

// The terminal's own mode back in any case; the screen's modes only while
// the screen is the program's, not another job's. Never stops the program,
// whoever calls it. Async-signal-safe.
void GiveTerminalBack() {
  TerminalStopsBlocked blocked;
  if (saved.haveModes && saved.changed) Apply(kAsFound);
  if (InForeground(saved.outFd)) Send(saved.restoreText, saved.restoreLength);
}

// At an end: the program wants nothing of the terminal any more.
void GiveTerminalBackForGood() {
  saved.wanted = kAsFound;
  GiveTerminalBack();
}

// Starts what the handlers know of a terminal afresh.
void Save(int outFd, int inFd) {
  if (saved.signalOutFd >= 0) ::close(saved.signalOutFd);
  saved = SavedTerminal{};
  saved.outFd = outFd;
  saved.inFd = inFd;
  // A file of its own, so that making it non-blocking leaves the shell's
  // file as it is.
  std::string self = "/proc/self/fd/" + std::to_string(outFd);
  saved.signalOutFd = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (inFd < 0 || tcgetattr(inFd, &saved.modes[kAsFound]) != 0) return;
  saved.haveModes = true;
  struct termios& quiet = saved.modes[kQuiet];
  quiet = saved.modes[kAsFound];
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  struct termios& raw = saved.modes[kRaw];
  raw = quiet;
  raw.c_lflag &= static_cast<tcflag_t>(~(ISIG | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | ISTRIP | BRKINT));
}

}  // namespace

HostTerminal::HostTerminal(int standardInputFd, int standardOutputFd, CharacterSet characters,
                           void (*whenFound)())
    : inputFd(standardInputFd),
      outputFd(standardOutputFd),
      characters(characters),
      whenFound(whenFound) {}

bool HostTerminal::Open() {
  if (opened) return terminalOut >= 0;
  opened = true;
  if (isatty(outputFd)) {
    terminalOut = outputFd;
    terminalIn = isatty(inputFd) ? inputFd : -1;
  }
  if (terminalOut < 0 || terminalIn < 0) {
    ownFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownFd >= 0) {
      if (terminalOut < 0) terminalOut = ownFd;
      if (terminalIn < 0) terminalIn = ownFd;
    }
  }
  // A terminal the program is in the background of is as good as none.
  if (terminalOut >= 0 &&
      (!InForeground(terminalOut) || (terminalIn >= 0 && !InForeground(terminalIn)))) {
    terminalOut = terminalIn = -1;
  }
  if (terminalOut < 0) {
    if (ownFd >= 0) ::close(ownFd);
    ownFd = -1;
    return false;
  }
  if (whenFound != nullptr) whenFound();
  Save(terminalOut, terminalIn);
  UpdateMode();
  return true;
}

void RestoreTerminalFromSignal() { GiveTerminalBackForGood(); }

void SuspendTerminalFromSignal() { GiveTerminalBack(); }

void ResumeTerminalFromSignal() {
  if (saved.outFd < 0 || !InForeground(saved.outFd)) return;
  if (saved.haveModes && saved.wanted != kAsFound) Apply(saved.wanted);
  Send(saved.resumeText, saved.resumeLength);
}

bool HostTerminal::Available() { return Open(); }

void HostTerminal::Size(int* columns, int* rows) {
  *columns = 80;
  *rows = 25;
  if (!Open()) return;
  struct winsize size {};
  if (ioctl(terminalOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 1) {
    *columns = size.ws_col;
    *rows = size.ws_row;
  }
}

void HostTerminal::UpdateMode() {
  if (terminalIn < 0 || !saved.haveModes) return;
  int mode = raw ? kRaw : kQuiet;
  if (saved.wanted == mode) return;
  saved.wanted = mode;
  // In the background the mode waits until the program is continued in the
  // foreground.
  if (InForeground(terminalIn)) Apply(mode);
}

std::optional<CellPosition> HostTerminal::QueryCursor(int timeoutMs) {
  if (!Open() || terminalIn < 0 || !saved.haveModes) return std::nullopt;
  Flush();
  queriedAt = std::chrono::steady_clock::now();
  WriteAll(terminalOut, "\x1b[6n");
  auto deadline = *queriedAt + std::chrono::milliseconds(timeoutMs);
  // Byte by byte, so that nothing typed after the answer is read: it stays
  // in the terminal. What comes before the answer was typed.
  std::string received;
  for (int left = timeoutMs; left > 0; left = MillisecondsUntil(deadline)) {
    char byte;
    ByteRead read = ReadByte(terminalIn, left, &byte);
    if (read == ByteRead::kHungUp) break;
    if (read == ByteRead::kNothing) continue;
    received += byte;
    if (byte != 'R') continue;
    std::size_t at = received.rfind('\x1b');
    if (at == std::string::npos) continue;
    std::optional<CursorReport> report = ReadCursorReport(std::string_view(received).substr(at));
    if (!report) continue;
    typed += received.substr(0, at);
    queriedAt.reset();
    return CellPosition{report->row - 1, report->column - 1};
  }
  typed += received;
  return std::nullopt;
}

void HostTerminal::CursorAnswerArrived() { queriedAt.reset(); }

void HostTerminal::Flush() {
  if (output.empty()) return;
  if (Open()) WriteAll(terminalOut, output);
  output.clear();
}

void HostTerminal::EnterRaw() {
  if (raw || !Open() || terminalIn < 0 || !saved.haveModes) return;
  raw = true;
  UpdateMode();
}

void HostTerminal::LeaveRaw() {
  if (!raw) return;
  raw = false;
  UpdateMode();
}

bool HostTerminal::ReadInputByte(int timeoutMs) {
  if (!Open() || terminalIn < 0) return false;
  Flush();
  if (!InForeground(terminalIn)) {
    // Put in the background while it waits: reading would stop the program.
    poll(nullptr, 0, timeoutMs);
    return true;
  }
  char byte;
  ByteRead read = ReadByte(terminalIn, timeoutMs, &byte);
  if (read == ByteRead::kByte) typed += byte;
  return read != ByteRead::kHungUp;
}

void HostTerminal::SetScreenModes(std::string restoreText, std::string resumeText) {
  // Short texts: a region, a cursor position and an attribute each.
  saved.restoreLength = std::min(restoreText.size(), sizeof saved.restoreText);
  std::memcpy(saved.restoreText, restoreText.data(), saved.restoreLength);
  saved.resumeLength = std::min(resumeText.size(), sizeof saved.resumeText);
  std::memcpy(saved.resumeText, resumeText.data(), saved.resumeLength);
}

void HostTerminal::DropLateCursorAnswer() {
  auto deadline = *queriedAt + std::chrono::milliseconds(kLateCursorAnswerMs);
  // The answer's beginning may be the last of what the wait for a key left.
  std::string pending;
  std::size_t last = typed.rfind('\x1b');
  if (last != std::string::npos) pending = typed.substr(last);
  while (!ReadCursorReport(pending)) {
    if (pending != "\x1b" && !BeginsCursorReport(pending)) pending.clear();
    int left = MillisecondsUntil(deadline);
    if (left <= 0) return;
    char byte;
    ByteRead read = ReadByte(terminalIn, left, &byte);
    if (read == ByteRead::kHungUp) return;
    if (read == ByteRead::kNothing) continue;
    if (byte == '\x1b') pending.clear();
    pending += byte;
  }
}

void HostTerminal::Restore() {
  if (!opened || terminalOut < 0) return;
  TerminalStopsBlocked blocked;
  if (InForeground(terminalOut)) {
    Flush();
  } else {
    output.clear();  // the screen is another job's now
  }
  if (queriedAt && terminalIn >= 0) DropLateCursorAnswer();
  queriedAt.reset();
  raw = false;
  GiveTerminalBackForGood();
}

}  // namespace doorhop::platform::host::terminal
