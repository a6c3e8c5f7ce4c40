// A real terminal for the tests: tmux runs a shell in a window of a given
// size, the test types at it and reads the screen back. Each terminal has a
// tmux server and socket of its own: a server that is still going away must
// not take the next one's socket with it. tmux is a UTF-8 terminal, and the
// shell's locale says so, whatever the test's own environment holds.
#ifndef DOORHOP_TESTS_TMUX_TERMINAL_H_
#define DOORHOP_TESTS_TMUX_TERMINAL_H_

#include <functional>
#include <string>
#include <vector>

namespace doorhop::test {

/// Runs `command` with sh and returns what it wrote, standard error
/// included; `*status` is its exit status (-1 when it did not exit).
std::string Shell(const std::string& command, int* status = nullptr);

/// `text` quoted for sh.
std::string Quote(const std::string& text);

/// Why the terminal tests cannot run here ("" when they can).
std::string TmuxMissing();

class Terminal {
 public:
  /// Starts `shell` in `directory`, with the prompt "$ ", and waits for it.
  Terminal(int width, int height, const std::string& directory, const std::string& shell = "sh");
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  /// Types `keys` as text; presses one key by its tmux name ("Enter", "F1",
  /// "C-c", "M-BSpace").
  void Type(const std::string& keys);
  void Press(const std::string& key);

  /// The screen's rows as text, trailing blanks dropped; with `colours`,
  /// with the sequences that set the cells' colours.
  std::vector<std::string> Rows(bool colours = false);
  std::string Screen();
  /// The row that holds `text`, from 0; -1 when none does.
  int RowOf(const std::string& text);
  /// Where the cursor stands, row and column from 0.
  std::pair<int, int> Cursor();

  /// Looks at the screen every 50 ms for up to `timeoutMs`, until `found`
  /// says it shows what is waited for; true when it did.
  bool Poll(const std::function<bool()>& found, int timeoutMs);
  /// Waits up to `timeoutMs` for `text` to show; true when it did.
  bool WaitFor(const std::string& text, int timeoutMs = 5000);
  /// Waits up to `timeoutMs` for a row that begins with `prefix` (what a
  /// command prints, not the command line, which begins with the prompt);
  /// that row, or "" when none came.
  std::string WaitForRow(const std::string& prefix, int timeoutMs = 5000);

 private:
  std::string tmux;
};

}  // namespace doorhop::test

#endif  // DOORHOP_TESTS_TMUX_TERMINAL_H_
