// The heap that operator new and delete use (runtime/memory.cc), as the
// start-up hands it over and the memory measurement reads it.
#ifndef DOORHOP_RUNTIME_PROGRAM_HEAP_H_
#define DOORHOP_RUNTIME_PROGRAM_HEAP_H_

#include <cstddef>

#include "runtime/heap.h"

namespace doorhop::runtime {

/// Gives the heap [begin, begin + size) and sets its reserve aside: a
/// block freed again when the heap is first used up, so that the failure
/// that follows has room for its own few strings.
void StartProgramHeap(void* begin, std::size_t size);

const Heap& ProgramHeap();

/// Whether the heap has a free block of `size` bytes now; nothing is taken
/// and nothing is freed to make room (the reserve stays set aside).
bool HeapHasRoomFor(std::size_t size);

}  // namespace doorhop::runtime

#endif  // DOORHOP_RUNTIME_PROGRAM_HEAP_H_
