// How signals end the program on the host. A signal from outside that
// would end it (a hang-up, a termination, a quit, the user, timer and
// real-time signals, a processor-time limit) ends it as a failure does,
// with status 1, after the terminal has been set back. A fault (a bad
// memory access, an abort, an illegal instruction...) sets the terminal
// back, once there is one, and then takes its usual course, so that it
// still shows as the crash it is. While the termination signals are
// blocked (BlockTerminationSignals), such a signal waits and takes effect
// when they are unblocked.
//
// Not among them: the interrupt key (break checking, platform/dos.h), a
// write to a closed pipe and a file-size limit (both come back as a failed
// or short write), and the job-control stops (platform/host/job_control.h).
#ifndef DOORHOP_PLATFORM_HOST_ENDING_SIGNALS_H_
#define DOORHOP_PLATFORM_HOST_ENDING_SIGNALS_H_

namespace doorhop::platform::host {

/// Sets the handlers of the signals from outside up, once, at start.
/// `restoreTerminal` sets the terminal back; it runs inside a signal
/// handler, so it may make only async-signal-safe calls. The job-control
/// signals SIGTTOU and SIGTTIN are blocked while it runs, so that it never
/// stops the program, also when the program has been put in the background
/// meanwhile.
void EndOnSignals(void (*restoreTerminal)());

/// Sets the handlers of the faults up, once, when there comes to be a
/// terminal to set back: until then a fault has nothing to set back and
/// simply takes its usual course. REQUIRES: EndOnSignals has been called.
void SetTerminalBackOnFaults();

/// Blocks the termination signals; one that comes meanwhile takes effect
/// at UnblockTerminationSignals. Calls do not nest.
void BlockTerminationSignals();
void UnblockTerminationSignals();

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_ENDING_SIGNALS_H_
