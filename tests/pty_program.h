// The built program on a pseudo-terminal of its own, as a BBS's telnet
// server runs a door for a caller: the terminal is the program's
// controlling terminal and its standard input and output; the test holds
// the other end, reads what the program shows and types, or answers, for
// the caller's terminal.
#ifndef DOORHOP_TESTS_PTY_PROGRAM_H_
#define DOORHOP_TESTS_PTY_PROGRAM_H_

#include <sys/types.h>
#include <termios.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "child_process.h"  // EndOf

namespace doorhop::test {

struct PtyOptions {
  std::string workingDirectory;
  std::map<std::string, std::string> environment;  // added to a clean one
  unsigned short columns = 80;
  unsigned short rows = 25;
};

class PtyProgram {
 public:
  /// Starts the program.
  explicit PtyProgram(const PtyOptions& options);
  /// Kills the program if it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return child; }

  /// Bytes as the caller's terminal sends them: typed keys, answers.
  void Type(std::string_view bytes);

  /// Reads what the program sends, and the terminal's echo, until `text`
  /// has come (true) or `timeoutMs` have passed (false).
  bool WaitFor(std::string_view text, int timeoutMs = 5000);
  /// Everything read so far.
  const std::string& shown() const { return output; }

  /// Waits for the program to end, reading what it sends meanwhile; its
  /// wait status (as waitpid gives it), or none when it still runs after
  /// `timeoutMs`.
  std::optional<int> WaitForEnd(int timeoutMs = 5000);

  /// The terminal's modes as they are now, and as they were before the
  /// program started.
  struct termios Modes() const;
  const struct termios& ModesAtStart() const { return modesAtStart; }
  /// The bytes the terminal holds as input for whatever reads it next.
  std::string InputLeft();
  /// Waits until the program has read everything typed so far (the
  /// terminal holds no input), or `timeoutMs` have passed; true when it has.
  bool WaitForInputRead(int timeoutMs = 5000);

 private:
  void ReadFor(int timeoutMs);

  int master = -1;
  int slave = -1;
  pid_t child = -1;
  bool ended = false;
  std::string output;
  struct termios modesAtStart {};
};

/// The program's cursor query, ESC [ 6 n, which the terminal answers.
inline constexpr std::string_view kCursorQuery = "\x1b[6n";

/// True when `modes` are `expected` in everything a program sets for raw
/// input: echo, line editing, signal keys, input translation, VMIN, VTIME.
bool SameInputModes(const struct termios& modes, const struct termios& expected);

/// True when `modes` are quiet: no echo, no line editing, but the signal
/// keys and the flow control of `atStart`.
bool QuietInputModes(const struct termios& modes, const struct termios& atStart);

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_PTY_PROGRAM_H_
