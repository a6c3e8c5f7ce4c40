// The memory of the Linux host and of Windows: the C++ runtime's
// allocator, with the program's exhaustion handler behind it as the new
// handler (std::set_new_handler).
#ifndef DOORHOP_PLATFORM_SHARED_ALLOCATOR_MEMORY_H_
#define DOORHOP_PLATFORM_SHARED_ALLOCATOR_MEMORY_H_

#include "platform/memory.h"

namespace doorhop::platform::shared {

/// One for the process, made at start-up before anything else
/// (platform/host/host_platform.cc, platform/windows/windows_platform.cc).
/// It installs the process's new handler, so that an allocation that finds
/// no memory goes to the exhaustion handler instead of throwing
/// std::bad_alloc and aborting the program. Where the program must end at
/// once, it calls `restoreTerminal` (on Linux async-signal-safe calls only;
/// null for none), then std::_Exit(1). Under
/// AddressSanitizer the sanitizer's allocator reports exhausted memory
/// itself and never reaches the new handler.
class AllocatorMemory final : public Memory {
 public:
  explicit AllocatorMemory(void (*restoreTerminal)());

  /// Asks the allocator for the block and gives it back at once: true
  /// means that an allocation of that size has just succeeded.
  bool HasRoomFor(std::size_t bytes) override;
  void SetExhaustionHandler(ExhaustionHandler* handler) override;
};

}  // namespace doorhop::platform::shared

#endif  // DOORHOP_PLATFORM_SHARED_ALLOCATOR_MEMORY_H_
