// operator new and delete of the DOS build, on the program's heap, and
// what they do when it is used up (program_heap.h, HeapUsedUp). Used up a
// second time, once the reserve is gone, the heap ends the program at
// once: the failure's own handling ran out of memory, and handing it on
// again could go round for ever.
#include <cstddef>
#include <new>

#include "platform/msdos/runtime/program_heap.h"
#include "platform/msdos/runtime/runtime.h"

namespace doorhop::platform::msdos::runtime {
namespace {

constexpr std::size_t kReserveSize = 1024;

Heap heap;
void* reserve = nullptr;
std::new_handler newHandler = nullptr;

void* Allocate(std::size_t size) {
  for (;;) {
    if (void* block = heap.Allocate(size)) return block;
    HeapUsedUp();
  }
}

}  // namespace

void HeapUsedUp() {
  if (reserve == nullptr) EndOutOfMemory();
  heap.Free(reserve);
  reserve = nullptr;
  if (newHandler == nullptr) EndOutOfMemory();
  newHandler();
}

void StartProgramHeap(void* begin, std::size_t size) {
  heap.Init(begin, size);
  reserve = heap.Allocate(kReserveSize);
}

const Heap& ProgramHeap() { return heap; }

bool HeapHasRoomFor(std::size_t size) { return heap.HasRoomFor(size); }

}  // namespace doorhop::platform::msdos::runtime

namespace std {

new_handler set_new_handler(new_handler handler) noexcept {
  new_handler former = doorhop::platform::msdos::runtime::newHandler;
  doorhop::platform::msdos::runtime::newHandler = handler;
  return former;
}

new_handler get_new_handler() noexcept { return doorhop::platform::msdos::runtime::newHandler; }

}  // namespace std

void* operator new(std::size_t size) { return doorhop::platform::msdos::runtime::Allocate(size); }
void* operator new[](std::size_t size) { return doorhop::platform::msdos::runtime::Allocate(size); }
void operator delete(void* block) noexcept { doorhop::platform::msdos::runtime::heap.Free(block); }
void operator delete[](void* block) noexcept {
  doorhop::platform::msdos::runtime::heap.Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  doorhop::platform::msdos::runtime::heap.Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  doorhop::platform::msdos::runtime::heap.Free(block);
}
