// How the console's control events end the program on Windows, and break
// checking (platform/dos.h). The console window's close, a log-off and a
// shut-down end the program as a failure does, with status 1, after the
// console has been set back; while termination is deferred such an event
// waits, and ends the program when termination is allowed again. Ctrl-C
// and Ctrl-Break, as events, end the program as they end any console
// program while break checking is on; while it is off they are keys, kept
// for the wait for a key (platform/windows/break_keys.h). (While the
// console's processed input is off, as it is during the wait, Windows
// queues Ctrl-C as a key event instead; wine sends the event all the same.)
//
// The events come on a thread of their own, which Windows starts for each
// one; a handler set after EndOnConsoleEvents is asked first.
#ifndef DOORHOP_PLATFORM_WINDOWS_CONSOLE_CONTROL_H_
#define DOORHOP_PLATFORM_WINDOWS_CONSOLE_CONTROL_H_

namespace doorhop::platform::windows {

/// Sets the handler of the console's control events up, once, at start.
/// `restoreConsole` sets the console back (null for nothing to set back);
/// it runs on the event's thread while the program's own thread goes on.
void EndOnConsoleEvents(void (*restoreConsole)());

/// Defers the ending events until AllowTermination: one that comes
/// meanwhile waits there and then ends the program. Calls do not nest.
void DeferTermination();
void AllowTermination();

/// Break checking, on at start.
bool BreakChecking();
void SetBreakChecking(bool on);

}  // namespace doorhop::platform::windows

#endif  // DOORHOP_PLATFORM_WINDOWS_CONSOLE_CONTROL_H_
