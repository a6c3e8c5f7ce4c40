// The allocator's memory on the Linux host, each case in a child process of its own, since the new
// handler is the process's: memory that runs out under any allocation goes
// to the exhaustion handler, once, instead of aborting the program.
#include "platform/shared/allocator_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <string>

#include "child_process.h"
#include "platform/platform.h"
#include "textio/program.h"

#if defined(__SANITIZE_ADDRESS__)
#define DOORHOP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOORHOP_ADDRESS_SANITIZER 1
#endif
#endif

namespace doorhop::platform::shared {
namespace {

using test::ChildLog;
using test::RunInChild;

void LogRestore() { ChildLog("restored\n"); }

// More than any allocator can give.
void AllocateTooMuch() {
  volatile std::size_t bytes = SIZE_MAX / 4;
  ::operator delete(::operator new(bytes));
}

struct Handler final : ExhaustionHandler {
  [[noreturn]] void MemoryExhausted() override {
    ChildLog("handler\n");
    if (again) AllocateTooMuch();
    _exit(3);
  }
  bool again = false;
};

using Ending = test::ChildEnding;

TEST(AllocatorMemory, MemoryThatRunsOutGoesToTheHandlerOnceAndNeverAborts) {
#ifdef DOORHOP_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer's allocator reports exhausted memory itself";
#endif
  struct Case {
    const char* name;
    void (*body)();
    Ending expected;
  } cases[] = {
      {"a handler",
       [] {
         AllocatorMemory memory(LogRestore);
         Handler handler;
         memory.SetExhaustionHandler(&handler);
         AllocateTooMuch();
       },
       {"handler\n", "exit status 3"}},
      {"out again while the handler runs",
       [] {
         AllocatorMemory memory(LogRestore);
         Handler handler;
         handler.again = true;
         memory.SetExhaustionHandler(&handler);
         AllocateTooMuch();
       },
       {"handler\nrestored\n", "exit status 1"}},
      {"no handler",
       [] {
         AllocatorMemory memory(LogRestore);
         AllocateTooMuch();
       },
       {"restored\n", "exit status 1"}},
      {"a handler taken off again",
       [] {
         AllocatorMemory memory(LogRestore);
         Handler handler;
         memory.SetExhaustionHandler(&handler);
         memory.SetExhaustionHandler(nullptr);
         AllocateTooMuch();
       },
       {"restored\n", "exit status 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ending ending = RunInChild(c.body, "went on\n");
    EXPECT_EQ(ending.log, c.expected.log);
    EXPECT_EQ(ending.end, c.expected.end);
  }
}

// The host's start-up and the running program together: memory that runs
// out under any allocation of the program reaches its failure sink.
TEST(AllocatorMemory, ExhaustedMemoryReachesTheProgramsFailures) {
#ifdef DOORHOP_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer's allocator reports exhausted memory itself";
#endif
  Ending ending = RunInChild(
      [] {
        struct LoggingSink final : textio::FailureSink {
          [[noreturn]] void RaiseFailure(std::string_view what) override {
            ChildLog(std::string(what).append("\n").c_str());
            _exit(5);
          }
        };
        textio::Program program(ThisMachine());
        LoggingSink sink;
        program.SetFailureSink(&sink);
        AllocateTooMuch();
      },
      "went on\n");
  EXPECT_EQ(ending.log, "out of memory\n");
  EXPECT_EQ(ending.end, "exit status 5");
}

// A refusal comes back as a refusal: asking does not run the handler.
TEST(AllocatorMemory, HasRoomForWhatTheAllocatorGives) {
#ifdef DOORHOP_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer's allocator reports an impossible size itself";
#endif
  Ending ending = RunInChild(
      [] {
        AllocatorMemory memory(LogRestore);
        Handler handler;
        memory.SetExhaustionHandler(&handler);
        ChildLog(memory.HasRoomFor(64) ? "granted\n" : "refused\n");
        ChildLog(memory.HasRoomFor(SIZE_MAX / 4) ? "granted\n" : "refused\n");
      },
      "went on\n");
  EXPECT_EQ(ending.log, "granted\nrefused\nwent on\n");
  EXPECT_EQ(ending.end, "exit status 0");
}

}  // namespace
}  // namespace doorhop::platform::shared
