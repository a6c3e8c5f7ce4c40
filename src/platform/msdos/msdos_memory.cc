#include "platform/msdos/msdos_memory.h"

#include <new>

#include "platform/msdos/runtime/program_heap.h"

namespace doorhop::platform::msdos {
namespace {

// What the new handler needs: it is a plain function that operator new
// calls, so this is the run's state, as MsDosMemory is.
ExhaustionHandler* exhaustionHandler = nullptr;

// Called once at most: the runtime's operator new ends the program itself
// when the heap is used up again (runtime/memory.cc).
void OnAllocationFailure() { exhaustionHandler->MemoryExhausted(); }

}  // namespace

bool MsDosMemory::HasRoomFor(std::size_t bytes) { return runtime::HeapHasRoomFor(bytes); }

// Without a handler, no new handler: operator new then ends the program at
// once.
void MsDosMemory::SetExhaustionHandler(ExhaustionHandler* handler) {
  exhaustionHandler = handler;
  std::set_new_handler(handler != nullptr ? OnAllocationFailure : nullptr);
}

}  // namespace doorhop::platform::msdos
