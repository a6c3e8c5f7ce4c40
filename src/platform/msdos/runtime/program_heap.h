// The heap that operator new and delete use (runtime/memory.cc), as the
// start-up hands it over and the memory measurement reads it.
#ifndef DOORHOP_PLATFORM_MSDOS_RUNTIME_PROGRAM_HEAP_H_
#define DOORHOP_PLATFORM_MSDOS_RUNTIME_PROGRAM_HEAP_H_

#include <cstddef>

#include "platform/msdos/runtime/heap.h"

namespace doorhop::platform::msdos::runtime {

/// Gives the heap [begin, begin + size) and sets its reserve aside: a
/// block freed again when the heap is first used up, so that the failure
/// that follows has room for its own few strings.
void StartProgramHeap(void* begin, std::size_t size);

const Heap& ProgramHeap();

/// What operator new does when the heap has no block for it: the first
/// time, frees the reserve and calls the new handler (std::set_new_handler);
/// with no new handler, or once the reserve is gone, ends the program
/// (runtime.h, EndOutOfMemory). Returns only when the new handler returned.
void HeapUsedUp();

/// Whether the heap has a free block of `size` bytes now; nothing is taken
/// and nothing is freed to make room (the reserve stays set aside).
bool HeapHasRoomFor(std::size_t size);

}  // namespace doorhop::platform::msdos::runtime

#endif  // DOORHOP_PLATFORM_MSDOS_RUNTIME_PROGRAM_HEAP_H_
