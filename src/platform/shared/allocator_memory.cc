#include "platform/shared/allocator_memory.h"

#include <cstdlib>
#include <new>

namespace doorhop::platform::shared {
namespace {

// What the new handler needs: it is a plain function, called from inside
// any allocation, so this is the process's state, as AllocatorMemory is.
struct Exhaustion {
  ExhaustionHandler* handler = nullptr;
  void (*restoreTerminal)() = nullptr;
  // Set once the handler runs: it may allocate, and memory that runs out
  // again meanwhile must not start it a second time.
  bool handling = false;
};
Exhaustion exhaustion;

[[noreturn]] void EndAtOnce() {
  if (exhaustion.restoreTerminal != nullptr) exhaustion.restoreTerminal();
  std::_Exit(1);
}

// Called by the runtime's operator new when the allocator has no block for
// it. Returning would make it try again; this never returns.
void OnAllocationFailure() {
  if (exhaustion.handler == nullptr || exhaustion.handling) EndAtOnce();
  exhaustion.handling = true;
  exhaustion.handler->MemoryExhausted();
}

}  // namespace

AllocatorMemory::AllocatorMemory(void (*restoreTerminal)()) {
  exhaustion.restoreTerminal = restoreTerminal;
  std::set_new_handler(OnAllocationFailure);
}

bool AllocatorMemory::HasRoomFor(std::size_t bytes) {
  // Kept in a volatile, so that the compiler cannot drop the allocation
  // and take its success for granted.
  void* volatile block = std::malloc(bytes);
  if (block == nullptr) return false;
  std::free(block);
  return true;
}

void AllocatorMemory::SetExhaustionHandler(ExhaustionHandler* handler) {
  exhaustion.handler = handler;
}

}  // namespace doorhop::platform::shared
