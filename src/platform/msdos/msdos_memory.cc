#include "platform/msdos/msdos_memory.h"

#include <new>

#include "runtime/program_heap.h"
#include "runtime/runtime.h"

namespace doorhop::platform::msdos {
namespace {

// What the new handler needs: a plain function that operator new calls, so
// this is state of the run, as MsDosMemory is the run's.
ExhaustionHandler* exhaustionHandler = nullptr;
// Set once the handler runs: it may allocate, and memory that runs out again
// meanwhile must not start it a second time.
bool handling = false;

void OnAllocationFailure() {
  if (exhaustionHandler == nullptr || handling) {
    runtime::EndWithReport("doorhop: out of memory\r\n");
  }
  handling = true;
  exhaustionHandler->MemoryExhausted();
}

}  // namespace

MsDosMemory::MsDosMemory() { std::set_new_handler(OnAllocationFailure); }

bool MsDosMemory::Grants(std::size_t bytes) { return runtime::HeapHasRoomFor(bytes); }

void MsDosMemory::SetExhaustionHandler(ExhaustionHandler* handler) { exhaustionHandler = handler; }

}  // namespace doorhop::platform::msdos
