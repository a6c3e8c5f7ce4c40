/*
 * Drives a tmux session through its command line: each Terminal method builds a tmux command and
 * hands it to Shell. Keys go in with send-keys, and the screen comes back from capture-pane
 * through Rows, on which Screen, RowOf and the waits are built. Each look at the screen is a fresh
 * capture, so two calls in a row can see different contents.
 */
#include "tmux_terminal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace doorhop::test {
namespace {

// Counts terminals within this process; together with the process id it makes each socket name
// distinct.
int serversStarted = 0;

}  // namespace

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  std::size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes: close them, add an escaped quote, open
      // them again. So it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string TmuxMissing() {
  int status = -1;
  Shell("tmux -V", &status);
  return status == 0 ? "" : "tmux is not installed (Debian: tmux): the terminal tests need it";
}

Terminal::Terminal(int width, int height, const std::string& directory, const std::string& shell)
    : tmux("env -u TMUX tmux -L doorhop-test-" + std::to_string(getpid()) + "-" +
           std::to_string(++serversStarted) + " -f /dev/null") {
  // Two shells read this command. The inner Quote keeps the directory one word for the shell tmux
  // starts; the outer one keeps the whole command one argument for the shell that runs tmux.
  Shell(tmux + " new-session -d -s t -x " + std::to_string(width) + " -y " +
        std::to_string(height) + " " +
        Quote("cd " + Quote(directory) + " && env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 PS1='$ ' " +
              shell));
  WaitFor("$");
}

Terminal::~Terminal() { Shell(tmux + " kill-server"); }

// With -l tmux takes the keys literally, so typing "Enter" gives five letters; Press leaves it out
// to send the named key.
void Terminal::Type(const std::string& keys) { Shell(tmux + " send-keys -t t -l " + Quote(keys)); }

void Terminal::Press(const std::string& key) { Shell(tmux + " send-keys -t t " + key); }

std::vector<std::string> Terminal::Rows(bool colours) {
  std::istringstream text(Shell(tmux + " capture-pane -t t -p" + (colours ? " -e" : "")));
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::string Terminal::Screen() {
  std::string screen;
  // The newline after each row lets WaitFor("\nrc=1\n") match a whole row, though not the top one,
  // which has no newline before it.
  for (const std::string& row : Rows()) screen += row + "\n";
  return screen;
}

int Terminal::RowOf(const std::string& text) {
  std::vector<std::string> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::pair<int, int> Terminal::Cursor() {
  int row = -1;
  int column = -1;
  std::string at = Shell(tmux + " display-message -t t -p '#{cursor_y} #{cursor_x}'");
  std::sscanf(at.c_str(), "%d %d", &row, &column);
  return {row, column};
}

bool Terminal::Poll(const std::function<bool()>& found, int timeoutMs) {
  // Looks before it checks the time, so a timeout of 0 still looks once, and 100 looks at 0, 50
  // and 100. Only the sleeps are counted, not the time found takes.
  for (int waited = 0;; waited += 50) {
    if (found()) return true;
    if (waited >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Terminal::WaitFor(const std::string& text, int timeoutMs) {
  return Poll([&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
}

std::string Terminal::WaitForRow(const std::string& prefix, int timeoutMs) {
  std::string found;
  Poll(
      [&] {
        for (const std::string& row : Rows()) {
          if (row.rfind(prefix, 0) == 0) {
            found = row;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

}  // namespace doorhop::test
