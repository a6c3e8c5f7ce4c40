// The memory the program's texts grow into. Before a text it builds (an
// item it reads, the WWIV command) moves into a larger block, the program
// asks here whether that block can be had (textio/program.h,
// Program::Append); a refusal fails the run like a refused read. The
// program's other allocations are few and small: memory that runs out
// under one of them goes to the exhaustion handler, so that the run still
// ends through its failure path and never aborts.
//
// Three implementations keep the contracts below: the Linux host and
// Windows ask the C++ runtime's allocator
// (platform/shared/allocator_memory.h), the simulated machine refuses as its
// faults say (platform/sim/sim_dos.h), and MS-DOS answers from the
// program's heap (platform/msdos/msdos_memory.h). They are checked by
// allocator_memory_test.cc on Linux, the simulated machine's tests, and on
// DOS by runs with a small heap (tests/dosbox_test.cc) and the heap's own
// tests.
#ifndef DOORHOP_PLATFORM_MEMORY_H_
#define DOORHOP_PLATFORM_MEMORY_H_

#include <cstddef>

namespace doorhop::platform {

/// Where the program goes when the memory runs out under an allocation
/// that did not ask for it first.
class ExhaustionHandler {
 public:
  /// Reports the failure through the program's failure path; never returns.
  [[noreturn]] virtual void MemoryExhausted() = 0;

 protected:
  ~ExhaustionHandler() = default;
};

class Memory {
 public:
  Memory() = default;
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;
  virtual ~Memory() = default;

  /// Whether a block of `bytes` bytes can be had now, for a text that is
  /// about to move into it. Nothing is taken: the text's own allocation
  /// right after a true answer takes the block. A refusal is the program's to
  /// report; the memory itself reports nothing.
  virtual bool HasRoomFor(std::size_t bytes) = 0;

  /// Sets the handler that an allocation which did not ask first goes to
  /// when it finds no memory (null: none). The handler runs once at most:
  /// when the memory runs out again while it runs, or with no handler set,
  /// the program ends at once with status 1 and its files left open as
  /// they are, as a termination from outside leaves them.
  virtual void SetExhaustionHandler(ExhaustionHandler* handler) = 0;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_MEMORY_H_
