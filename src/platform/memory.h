// The memory the program's texts grow into. Before a text that the program
// builds, from a file's bytes or from pieces of its own (an item it reads,
// the WWIV command), moves into a larger block, the program asks here for
// that block (textio/program.h, Program::Append). A refusal is a failure of
// the run like a refused read: it ends through the failure path in force.
// The program's other allocations are few and small; should the memory run
// out under one of them, the implementation sends the program to its
// exhaustion handler, so that the run still ends through the failure path
// and never aborts.
//
// Three implementations: the Linux host asks the C++ runtime's allocator
// (platform/host/host_memory.h), the simulated machine refuses as its faults
// say (platform/sim/sim_dos.h), and MS-DOS answers from the program's heap
// (platform/msdos/msdos_memory.h). The contracts below hold on each; they
// are checked by host_memory_test.cc, the simulated machine's tests, and on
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
  /// right after a grant takes the block. A refusal is the program's to
  /// report; the memory itself reports nothing.
  virtual bool Grants(std::size_t bytes) = 0;

  /// Sets the handler that an allocation which finds no memory, without
  /// having asked, goes to (null: none). It runs once at most: when the
  /// memory runs out again while it runs, or when no handler is set, the
  /// program ends at once with status 1, its files left open as they are,
  /// as an end from outside leaves them (platform/dos.h, HoldEnds).
  virtual void SetExhaustionHandler(ExhaustionHandler* handler) = 0;
};

}  // namespace doorhop::platform

#endif  // DOORHOP_PLATFORM_MEMORY_H_
