#include "platform/msdos/ctrl_break_word.h"

#include "platform/msdos/runtime/real_mode.h"
#include "platform/pc_key_words.h"

namespace doorhop::platform::msdos {
namespace {

using runtime::kBiosData;
using runtime::PeekWord;

// Offsets in the BIOS data area: the slot of the next key word to read and
// the free slot after the last one, and the ring of slots they go round.
constexpr std::uint16_t kHead = 0x1A;
constexpr std::uint16_t kTail = 0x1C;
constexpr std::uint16_t kRingStart = 0x80;
constexpr std::uint16_t kRingEnd = 0x82;

std::uint16_t NextSlot(std::uint16_t slot) {
  auto next = static_cast<std::uint16_t>(slot + 2);
  return next >= PeekWord(kBiosData, kRingEnd) ? PeekWord(kBiosData, kRingStart) : next;
}

}  // namespace

CtrlBreakWordsKept::CtrlBreakWordsKept() : head(PeekWord(kBiosData, kHead)) {
  std::uint16_t tail = PeekWord(kBiosData, kTail);
  for (std::uint16_t slot = head; slot != tail && PeekWord(kBiosData, slot) == kCtrlBreak;
       slot = NextSlot(slot)) {
    ++words;
  }
}

CtrlBreakWordsKept::~CtrlBreakWordsKept() {
  if (words == 0) return;
  // Interrupts off, so that no key typed meanwhile moves the tail between
  // the tests and the write.
  std::uint16_t flags;
  asm volatile("pushfw\n\tcli\n\tpopw %0" : "=r"(flags) : : "memory");
  std::uint16_t now = PeekWord(kBiosData, kHead);
  std::uint16_t tail = PeekWord(kBiosData, kTail);
  std::uint16_t slot = head;
  for (int taken = 0; slot != now && taken < words; ++taken) {
    // A tail among the slots taken: keys typed meanwhile are in them, or
    // fill the buffer up to them.
    if (slot == tail || PeekWord(kBiosData, slot) != kCtrlBreak) break;
    slot = NextSlot(slot);
  }
  if (slot == now && now != head) runtime::CopyWordsOut(&head, kBiosData, kHead, 1);
  asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "memory", "cc");
}

}  // namespace doorhop::platform::msdos
