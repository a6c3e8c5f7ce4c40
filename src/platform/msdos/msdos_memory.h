// The memory under DOS: the program's own heap inside its one segment
// (runtime/program_heap.h), with the program's exhaustion handler behind it
// as the new handler that the runtime's operator new calls when the heap is
// used up (after it has freed its reserve, so that the failure has room).
#ifndef DOORHOP_PLATFORM_MSDOS_MSDOS_MEMORY_H_
#define DOORHOP_PLATFORM_MSDOS_MSDOS_MEMORY_H_

#include "platform/memory.h"

namespace doorhop::platform::msdos {

/// One for the run (platform/msdos/msdos_platform.cc). Where the program
/// must end at once (no handler, or the memory runs out again while it
/// runs), it prints "doorhop: out of memory" and ends with status 1.
class MsDosMemory final : public Memory {
 public:
  /// Whether the heap has a free block of that size now.
  bool HasRoomFor(std::size_t bytes) override;
  void SetExhaustionHandler(ExhaustionHandler* handler) override;
};

}  // namespace doorhop::platform::msdos

#endif  // DOORHOP_PLATFORM_MSDOS_MSDOS_MEMORY_H_
