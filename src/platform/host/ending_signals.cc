#include "platform/host/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/host/job_control.h"

namespace doorhop::platform::host {
namespace {

// Signals from outside whose usual course is to end the program; the
// real-time signals join them in ForEachTerminationSignal.
constexpr int kTerminationSignals[] = {
    SIGHUP,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU,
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

// Every signal from outside: the named ones and the real-time ones.
template <typename Action>
void ForEachTerminationSignal(Action action) {
  for (int signal : kTerminationSignals) action(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) action(signal);
}

sigset_t TerminationSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  ForEachTerminationSignal([&set](int signal) { sigaddset(&set, signal); });
  return set;
}

void OnTerminationSignal(int) {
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

// Nothing else that ends the program interrupts a handler, and the
// job-control signals cannot stop it while it sets the terminal back.
struct sigaction EndingAction(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_mask = TerminationSignalSet();
  for (int signal : kFaultSignals) sigaddset(&action.sa_mask, signal);
  AddTerminalStops(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  return action;
}

}  // namespace

void EndOnSignals(void (*restoreTerminal)()) {
  restore = restoreTerminal;
  struct sigaction action = EndingAction(OnTerminationSignal, 0);
  ForEachTerminationSignal([&action](int signal) { sigaction(signal, &action, nullptr); });
}

void SetTerminalBackOnFaults() {
  // SA_RESETHAND is the top bit: negative as an int.
  struct sigaction action = EndingAction(OnFault, static_cast<int>(SA_RESETHAND));
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);
}

void BlockTerminationSignals() {
  sigset_t set = TerminationSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void UnblockTerminationSignals() {
  sigset_t set = TerminationSignalSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace doorhop::platform::host
