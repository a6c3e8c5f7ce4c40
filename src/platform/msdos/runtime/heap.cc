/*
 * Freeing only clears a bit in the block's header; joining free neighbours is left to Find, which
 * walks the headers upward from lowestFree for Allocate and HasRoomFor alike. Until Init has run,
 * length is 0 and every request is refused.
 */
#include "platform/msdos/runtime/heap.h"

namespace doorhop::platform::msdos::runtime {

void Heap::Init(void* begin, std::size_t size) {
  *this = Heap();
  auto address = reinterpret_cast<std::uintptr_t>(begin);
  // An address one past a word skips (4 - 1) % 4 = 3 bytes; the outer remainder turns 4 into 0 for
  // an aligned one.
  std::size_t skip = (kWord - address % kWord) % kWord;
  if (size < skip + 2 * kWord) return;
  base = static_cast<unsigned char*>(begin) + skip;
  length = (size - skip) / kWord * kWord;
  *At(0) = static_cast<Word>(length);
}

// The header, and the size rounded up to whole words; a block is at least
// two words long, so that what is split off is always a block.
std::size_t Heap::Need(std::size_t size) {
  std::size_t need = (size + kWord - 1) / kWord * kWord + kWord;
  return need < 2 * kWord ? 2 * kWord : need;
}

std::size_t Heap::Find(std::size_t need) {
  std::size_t offset = lowestFree;
  while (offset < length) {
    Word header = *At(offset);
    std::size_t blockLength = header & ~kInUse;
    if ((header & kInUse) != 0) {
      // Once a free block has been passed, lowestFree stays at it.
      if (offset == lowestFree) lowestFree += blockLength;
    } else {
      for (std::size_t next = offset + blockLength; next < length && (*At(next) & kInUse) == 0;
           next = offset + blockLength) {
        blockLength += *At(next);
      }
      *At(offset) = static_cast<Word>(blockLength);
      if (blockLength >= need) return offset;
    }
    offset += blockLength;
  }
  return length;
}

void* Heap::Allocate(std::size_t size) {
  // Keeps the rounding in Need from wrapping round on a huge size.
  if (size > length) return nullptr;
  std::size_t need = Need(size);
  std::size_t offset = Find(need);
  if (offset == length) return nullptr;
  std::size_t blockLength = *At(offset);
  // A rest too small to be a block goes along: a need of 12 met by 16 bytes takes all 16.
  if (blockLength - need >= 2 * kWord) {
    *At(offset + need) = static_cast<Word>(blockLength - need);
    blockLength = need;
  }
  *At(offset) = static_cast<Word>(blockLength) | kInUse;
  if (offset == lowestFree) lowestFree += blockLength;
  used += blockLength;
  if (offset + blockLength > highWater) highWater = offset + blockLength;
  return At(offset) + 1;
}

bool Heap::HasRoomFor(std::size_t size) { return size <= length && Find(Need(size)) != length; }

void Heap::Free(void* block) {
  if (block == nullptr) return;
  Word* header = static_cast<Word*>(block) - 1;
  *header &= ~kInUse;
  // With the bit cleared, the header is the plain length.
  used -= *header;
  auto offset = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(header) - base);
  if (offset < lowestFree) lowestFree = offset;
}

}  // namespace doorhop::platform::msdos::runtime
