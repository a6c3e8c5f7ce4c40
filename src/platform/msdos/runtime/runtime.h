// The program's own runtime in the DOS build: what the start-up sets up
// before the program runs, and how every end of the program undoes it.
//
// The start-up (runtime/start.S, then RuntimeStart in runtime.cc) clears
// the uninitialised data, puts the stack at the top of the program's
// segment (64 KiB, or the smaller block DOS gave), hands the memory between
// the data and the stack to the heap, installs the program's own Ctrl-C
// (INT 23h) and critical-error (INT 24h) handlers, runs the static
// constructors and calls main, the program; its return is the exit status.
#ifndef DOORHOP_PLATFORM_MSDOS_RUNTIME_RUNTIME_H_
#define DOORHOP_PLATFORM_MSDOS_RUNTIME_RUNTIME_H_

/// The program (src/main.cc), as the start-up calls it. A freestanding
/// build may call main like any other function.
int main();

namespace doorhop::platform::msdos::runtime {

/// Ends the program with `status` (the ERRORLEVEL): puts DOS's own Ctrl-C
/// and critical-error handlers and the break checking back as they were at
/// the start, then returns to DOS. Every end of the program comes here.
[[noreturn]] void EndProgram(int status);

/// The few ends that come from below the program, which cannot go through
/// its failure paths: each writes its line to standard output and ends the
/// program with status 1.
/// "doorhop: out of memory": the heap used up while no one can take the
/// failure.
[[noreturn]] void EndOutOfMemory();
/// "doorhop: internal error": a broken contract of the standard library.
[[noreturn]] void EndInternalError();

/// The critical error that DOS met since the last call, as its critical-
/// error handler is told it (0 write-protected, 2 drive not ready, ... 0Ch
/// general failure), or -1 when none came. The program's handler answers
/// every critical error with "fail", so that DOS refuses the call that met
/// it (error 53h) instead of asking the user Abort, Retry, Ignore.
int TakeCriticalError();

}  // namespace doorhop::platform::msdos::runtime

#endif  // DOORHOP_PLATFORM_MSDOS_RUNTIME_RUNTIME_H_
