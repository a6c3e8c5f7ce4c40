// How the program takes job control on the host. Stopped by SIGTSTP (a
// shell's kill -TSTP, or the stop key where the terminal's mode has it),
// the program first sets the terminal back, so that the shell it was
// started from can be used while it is stopped; continued (SIGCONT), it
// sets its own mode again, when it is in the terminal's foreground. A stop
// that cannot be caught (SIGSTOP) leaves the terminal as it is; the
// continue after it still sets the program's mode again.
#ifndef DOORHOP_PLATFORM_HOST_JOB_CONTROL_H_
#define DOORHOP_PLATFORM_HOST_JOB_CONTROL_H_

#include <signal.h>

namespace doorhop::platform::host {

/// Adds to `set` the job-control signals that stop a program in the
/// background when it uses its terminal: SIGTTOU and SIGTTIN. Held, they
/// let a write or a change of mode simply happen. Async-signal-safe.
void AddTerminalStops(sigset_t* set);

/// Whether the program may use the terminal `fd` (or whatever `fd` is):
/// not when it runs in the background of a shell with job control, where
/// it would be stopped. Async-signal-safe.
bool InForeground(int fd);

/// Sets the handlers up, once, at start. `beforeStop` runs before the
/// program stops, `afterContinue` when it goes on (also when a stop was
/// discarded, as it is in a process group that no shell controls). Both
/// run inside a signal handler, so they may make only async-signal-safe
/// calls; SIGTTOU and SIGTTIN are blocked while they run.
void FollowJobControl(void (*beforeStop)(), void (*afterContinue)());

}  // namespace doorhop::platform::host

#endif  // DOORHOP_PLATFORM_HOST_JOB_CONTROL_H_
