// The heap of the DOS build: one range of memory inside the program's
// segment, handed out first fit. The runtime's operator new and delete sit
// on it (runtime/memory.cc); it is plain C++, so that the tests run it on
// the Linux host too.
#ifndef DOORHOP_PLATFORM_MSDOS_RUNTIME_HEAP_H_
#define DOORHOP_PLATFORM_MSDOS_RUNTIME_HEAP_H_

#include <cstddef>
#include <cstdint>

namespace doorhop::platform::msdos::runtime {

class Heap {
 public:
  /// Takes [begin, begin + size) for the heap. The range's start is rounded
  /// up, its length down, to whole words; one too small for a single block
  /// leaves a heap that refuses everything. Whatever the heap held before
  /// is forgotten.
  void Init(void* begin, std::size_t size);

  /// A block of at least `size` bytes, aligned to a word, from the lowest
  /// free place that holds it; nullptr when none does. A size of 0 gets a
  /// block of its own too, as operator new needs. Neighbouring free blocks
  /// are joined as they are passed.
  void* Allocate(std::size_t size);

  /// Whether Allocate(size) would find a block now; nothing is taken.
  /// Neighbouring free blocks are joined as they are passed.
  bool HasRoomFor(std::size_t size);

  /// Gives a block back. REQUIRES: `block` came from Allocate and is in use,
  /// or is nullptr (then nothing happens).
  void Free(void* block);

  /// Bytes of the heap in blocks in use, their headers included.
  std::size_t inUse() const { return used; }
  /// The furthest the heap has ever been in use: bytes from its start to
  /// the end of the highest block that was in use, at its highest.
  std::size_t peak() const { return highWater; }
  /// The heap's length in bytes.
  std::size_t size() const { return length; }

 private:
  // Every block starts with a header word: its length, header included (a
  // multiple of the word), with the lowest bit set while it is in use. The
  // blocks lie end to end from the start of the heap to its end.
  using Word = std::uint32_t;
  static constexpr std::size_t kWord = sizeof(Word);
  static constexpr Word kInUse = 1;

  // The bytes a block for `size` bytes takes, its header included.
  static std::size_t Need(std::size_t size);
  // The lowest free block of `need` bytes or more, its free neighbours
  // after it joined to it: its offset, or the heap's length when none.
  std::size_t Find(std::size_t need);

  Word* At(std::size_t offset) const { return reinterpret_cast<Word*>(base + offset); }

  unsigned char* base = nullptr;
  std::size_t length = 0;
  // Where the search for a free block starts: every block below is in use.
  std::size_t lowestFree = 0;
  std::size_t used = 0;
  std::size_t highWater = 0;
};

}  // namespace doorhop::platform::msdos::runtime

#endif  // DOORHOP_PLATFORM_MSDOS_RUNTIME_HEAP_H_
