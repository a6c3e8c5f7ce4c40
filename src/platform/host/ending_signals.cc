#include "platform/host/ending_signals.h"

#include <signal.h>
#include <unistd.h>

namespace doorhop::platform::host {
namespace {

// Signals from outside whose usual course is to end the program; the
// real-time signals are added where they are set up.
constexpr int kOutsideSignals[] = {
    SIGHUP,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGIO,     SIGPWR,  SIGXCPU,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Faults: what the program does itself brings them, or another program
// sends them to look like it.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What a signal handler can reach is set once, at start: the one piece of
// program-wide state the handlers need.
void (*restore)() = nullptr;

sigset_t OutsideSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kOutsideSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

void OnOutsideSignal(int) {
  if (restore != nullptr) restore();
  _exit(1);
}

// The handler was reset to the usual course on entry (SA_RESETHAND); the
// signal raised again is blocked until the handler returns and then takes
// that course. A fault of the program itself comes again when the faulting
// instruction is retried.
void OnFault(int signal) {
  if (restore != nullptr) restore();
  raise(signal);
}

}  // namespace

void EndOnSignals(void (*restoreTerminal)()) {
  restore = restoreTerminal;
  struct sigaction action {};
  // Nothing else that ends the program interrupts a handler, and the
  // job-control signals cannot stop it while it sets the terminal back.
  action.sa_mask = OutsideSet();
  for (int signal : kFaultSignals) sigaddset(&action.sa_mask, signal);
  sigaddset(&action.sa_mask, SIGTTOU);
  sigaddset(&action.sa_mask, SIGTTIN);

  action.sa_handler = OnOutsideSignal;
  action.sa_flags = 0;
  for (int signal : kOutsideSignals) sigaction(signal, &action, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);

  action.sa_handler = OnFault;
  action.sa_flags = static_cast<int>(SA_RESETHAND);  // the top bit: negative as an int
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);
}

void HoldOutsideEnds() {
  sigset_t set = OutsideSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseOutsideEnds() {
  sigset_t set = OutsideSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace doorhop::platform::host
