#include "platform/host/job_control.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace doorhop::platform::host {
namespace {

// What the signal handlers can reach is set once, at start: program-wide
// state that only the handlers need.
void (*suspend)() = nullptr;
void (*resume)() = nullptr;
volatile sig_atomic_t continues = 0;

void OnStop(int) {
  int savedErrno = errno;
  if (suspend != nullptr) suspend();
  // Stop as the signal itself would have stopped the program: with its
  // usual course for a moment, unblocked, raised again.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  struct sigaction ours;
  sigaction(SIGTSTP, &usual, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sig_atomic_t before = continues;
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Continued, and OnContinue has run; or the stop was discarded.
  if (continues == before && resume != nullptr) resume();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  continues = continues + 1;
  if (resume != nullptr) resume();
  errno = savedErrno;
}

}  // namespace

bool InForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group == -1 || group == getpgrp();
}

void AddTerminalStops(sigset_t* set) {
  sigaddset(set, SIGTTOU);
  sigaddset(set, SIGTTIN);
}

void FollowJobControl(void (*beforeStop)(), void (*afterContinue)()) {
  suspend = beforeStop;
  resume = afterContinue;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  AddTerminalStops(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnStop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = OnContinue;
  sigaction(SIGCONT, &action, nullptr);
}

}  // namespace doorhop::platform::host
