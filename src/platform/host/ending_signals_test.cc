// The signals that end the program, each in a child process of its own: the
// terminal's restore runs first, with the job-control stops held, then the
// program ends with status 1, or dies of its fault.
#include "platform/host/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace doorhop::platform::host {
namespace {

// Where the child's restore says that it ran: a pipe to the test.
int logFd = -1;

void Log(const char* text) { (void)!write(logFd, text, std::strlen(text)); }

void LogRestore() {
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  bool stopsHeld = sigismember(&blocked, SIGTTOU) && sigismember(&blocked, SIGTTIN);
  Log(stopsHeld ? "restored, stops held\n" : "restored\n");
}

struct Ending {
  std::string log;
  std::string end;
};

Ending RunChild(void (*body)()) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    logFd = pipeFds[1];
    EndOnSignals(LogRestore);
    body();
    Log("not ended\n");
    _exit(0);
  }
  close(pipeFds[1]);
  Ending ending;
  char chunk[256];
  ssize_t n;
  while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
    ending.log.append(chunk, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) ending.end = "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) ending.end = "killed by signal " + std::to_string(WTERMSIG(status));
  return ending;
}

TEST(EndingSignals, SetTheTerminalBackThenEndTheProgram) {
  struct Case {
    const char* name;
    void (*body)();
    Ending expected;
  } cases[] = {
      {"a termination", [] { raise(SIGTERM); }, {"restored, stops held\n", "exit status 1"}},
      {"a real-time signal", [] { raise(SIGRTMIN + 3); },
       {"restored, stops held\n", "exit status 1"}},
      {"a bad memory access of the program's own",
       [] {
         void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile char*>(page) = 1;
       },
       {"restored, stops held\n", "killed by signal " + std::to_string(SIGSEGV)}},
      {"an abort", [] { std::abort(); },
       {"restored, stops held\n", "killed by signal " + std::to_string(SIGABRT)}},
      {"a termination while the ends from outside are held",
       [] {
         HoldOutsideEnds();
         raise(SIGTERM);
         Log("went on\n");
         ReleaseOutsideEnds();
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
