/*
 * Runs the program under test as the child of a pseudo-terminal and plays the terminal's user from
 * the master end. Typed bytes go in through the master; what comes back is gathered in one growing
 * buffer, and it is read while a wait for text or for the program's end is running. The parent
 * keeps the slave end open too, so modes and unread input can still be examined after the child
 * has gone.
 */
#include "pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <thread>
#include <vector>

namespace doorhop::test {

PtyProgram::PtyProgram(const PtyOptions& options) {
  struct winsize size = {options.rows, options.columns, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
  // Taken before the fork, so the child cannot have changed the modes yet.
  tcgetattr(slave, &modesAtStart);
  std::vector<std::string> envp = {"PATH=/usr/bin:/bin"};
  for (const auto& [name, value] : options.environment) envp.push_back(name + "=" + value);
  child = fork();
  if (child == 0) {
    close(master);
    // A session of its own with the terminal as its controlling terminal,
    // and the program's process group in the terminal's foreground.
    if (login_tty(slave) != 0) _exit(125);
    struct rlimit noCore = {0, 0};  // a fault the test provokes leaves no core file
    setrlimit(RLIMIT_CORE, &noCore);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    std::vector<char*> env;
    // The pointers lead into the strings of `envp`, which must stay unchanged until execve.
    for (std::string& e : envp) env.push_back(e.data());
    env.push_back(nullptr);
    char* args[] = {const_cast<char*>(DOORHOP_BINARY), nullptr};
    execve(args[0], args, env.data());
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  // Once WaitForEnd has reaped the child, its pid may belong to another process and must not be
  // killed.
  if (child > 0 && !ended) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  if (master >= 0) close(master);
  if (slave >= 0) close(slave);
}

void PtyProgram::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take part of the bytes: if 3 of 5 go, the next round sends the last 2.
    ssize_t n = write(master, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyProgram::ReadFor(int timeoutMs) {
  struct pollfd wait = {master, POLLIN, 0};
  if (poll(&wait, 1, timeoutMs) <= 0 || (wait.revents & POLLIN) == 0) return;
  char chunk[4096];
  ssize_t n = read(master, chunk, sizeof chunk);
  if (n > 0) output.append(chunk, static_cast<std::size_t>(n));
}

bool PtyProgram::WaitFor(std::string_view text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Searches all output since the start, so text that came before the call counts at once, as does
  // text split between two reads.
  while (output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ReadFor(10);
  }
  return true;
}

std::optional<int> PtyProgram::WaitForEnd(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    // Reaps the child, so its status can be had once; a later call would run to its timeout.
    if (waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      ReadFor(10);  // what it sent last
      return status;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Keeps emptying the terminal, or a program with much to say would block in its write and
    // never end.
    ReadFor(10);
  }
}

struct termios PtyProgram::Modes() const {
  struct termios modes {};
  tcgetattr(slave, &modes);
  return modes;
}

std::string PtyProgram::InputLeft() {
  // Out of canonical mode the terminal hands over what it holds, line or not.
  struct termios modes = Modes();
  struct termios reading = modes;
  reading.c_lflag &= static_cast<tcflag_t>(~ICANON);
  // With VMIN and VTIME both 0, a read of an empty terminal returns 0 at once, which ends the loop
  // below.
  reading.c_cc[VMIN] = 0;
  reading.c_cc[VTIME] = 0;
  // TCSANOW keeps the pending input, which TCSAFLUSH would discard.
  tcsetattr(slave, TCSANOW, &reading);
  std::string left;
  char chunk[256];
  ssize_t n;
  while ((n = read(slave, chunk, sizeof chunk)) > 0) {
    left.append(chunk, static_cast<std::size_t>(n));
  }
  tcsetattr(slave, TCSANOW, &modes);
  return left;
}

bool PtyProgram::WaitForInputRead(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int unread = 0;
    // Asks the slave side for its unread count and takes nothing from it.
    if (ioctl(slave, FIONREAD, &unread) != 0) return false;
    if (unread == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool SameInputModes(const struct termios& modes, const struct termios& expected) {
  return modes.c_lflag == expected.c_lflag && modes.c_iflag == expected.c_iflag &&
         modes.c_cc[VMIN] == expected.c_cc[VMIN] && modes.c_cc[VTIME] == expected.c_cc[VTIME];
}

// The signal and flow control bits must equal those at the start, whether on or off there.
bool QuietInputModes(const struct termios& modes, const struct termios& atStart) {
  return (modes.c_lflag & (ECHO | ICANON)) == 0 &&
         (modes.c_lflag & ISIG) == (atStart.c_lflag & ISIG) &&
         (modes.c_iflag & (IXON | IXOFF)) == (atStart.c_iflag & (IXON | IXOFF));
}

}  // namespace doorhop::test
