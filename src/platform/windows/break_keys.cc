#include "platform/windows/break_keys.h"

namespace doorhop::platform::windows {
namespace {

constexpr int kMostKept = 15;

// Shared with the signals' threads: the keys kept, oldest first, behind
// the lock.
SRWLOCK lock = SRWLOCK_INIT;
KeyWord kept[kMostKept];
int keptCount = 0;
// Made before the program starts, so before any signal can come.
// Auto-reset: each wait that finds it set looks at the keys kept.
const HANDLE keptEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);

}  // namespace

void KeepBreakKey(KeyWord key) {
  AcquireSRWLockExclusive(&lock);
  if (keptCount < kMostKept) kept[keptCount++] = key;
  ReleaseSRWLockExclusive(&lock);
  if (keptEvent != nullptr) SetEvent(keptEvent);
}

std::optional<KeyWord> TakeBreakKey() {
  std::optional<KeyWord> key;
  AcquireSRWLockExclusive(&lock);
  if (keptCount > 0) {
    key = kept[0];
    for (int i = 1; i < keptCount; ++i) kept[i - 1] = kept[i];
    --keptCount;
  }
  ReleaseSRWLockExclusive(&lock);
  return key;
}

HANDLE BreakKeyKept() { return keptEvent; }

}  // namespace doorhop::platform::windows
