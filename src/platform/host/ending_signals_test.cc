// The signals that end the program, each in a child process of its own: the
// terminal's restore runs first, with the job-control stops held, then the
// program ends with status 1, or dies of its fault.
#include "platform/host/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "child_process.h"

namespace doorhop::platform::host {
namespace {

using test::ChildLog;

// Runs inside the signal handler, so the mask it reads is the one in force there: the handler's
// sa_mask added to what was blocked before. If either stop signal were missing from it, the log
// would read "restored" alone and the case would fail.
void LogRestore() {
  sigset_t blocked;
  // With a null new set, the call changes nothing and only reports the current mask.
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  bool stopsHeld = sigismember(&blocked, SIGTTOU) && sigismember(&blocked, SIGTTIN);
  ChildLog(stopsHeld ? "restored, stops held\n" : "restored\n");
}

using Ending = test::ChildEnding;

Ending RunChild(void (*body)()) {
  return test::RunInChild(
      [body] {
        // Must come first: it stores the restore function that the fault handlers call too.
        EndOnSignals(LogRestore);
        SetTerminalBackOnFaults();
        body();
      },
      "not ended\n");
}

TEST(EndingSignals, SetTheTerminalBackThenEndTheProgram) {
  struct Case {
    const char* name;
    void (*body)();
    Ending expected;
  } cases[] = {
      {"a termination", [] { raise(SIGTERM); }, {"restored, stops held\n", "exit status 1"}},
      {"a real-time signal",
       [] { raise(SIGRTMIN + 3); },
       {"restored, stops held\n", "exit status 1"}},
      {"a bad memory access of the program's own",
       [] {
         // No access is allowed to this page, so the write below raises a real SIGSEGV instead of
         // one sent by raise().
         void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile char*>(page) = 1;
       },
       {"restored, stops held\n", "killed by signal " + std::to_string(SIGSEGV)}},
      {"an abort",
       [] { std::abort(); },
       {"restored, stops held\n", "killed by signal " + std::to_string(SIGABRT)}},
      {"a termination while the termination signals are blocked",
       [] {
         BlockTerminationSignals();
         // Stays pending while blocked, so "went on" is logged first; unblocking delivers it, and
         // the restore line follows.
         raise(SIGTERM);
         ChildLog("went on\n");
         UnblockTerminationSignals();
       },
       {"went on\nrestored, stops held\n", "exit status 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ending ending = RunChild(c.body);
    EXPECT_EQ(ending.log, c.expected.log);
    EXPECT_EQ(ending.end, c.expected.end);
  }
}

}  // namespace
}  // namespace doorhop::platform::host
