// The DOS build's heap, run on the host: first fit, joined free blocks,
// the exact end of the range, and the peak that make bench reports.
#include "platform/msdos/runtime/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace doorhop::platform::msdos::runtime {
namespace {

class HeapTest : public ::testing::Test {
 protected:
  void Start(std::size_t size, std::size_t misalign = 0) {
    heap.Init(memory.data() + misalign, size);
  }
  std::size_t Offset(void* block) const {
    return static_cast<std::size_t>(static_cast<unsigned char*>(block) - memory.data());
  }

  alignas(8) std::vector<unsigned char> memory = std::vector<unsigned char>(4096, 0xEE);
  Heap heap;
};

TEST_F(HeapTest, BlocksAreAlignedAndDoNotOverlap) {
  Start(1000, 1);  // a start off the word is rounded up
  std::vector<std::pair<std::size_t, std::size_t>> taken;
  for (std::size_t size : {1u, 2u, 3u, 4u, 5u, 17u, 0u, 100u}) {
    void* block = heap.Allocate(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 4, 0u);
    std::memset(block, 0x5A, size);
    taken.emplace_back(Offset(block), size);
  }
  for (std::size_t i = 1; i < taken.size(); ++i) {
    EXPECT_GE(taken[i].first, taken[i - 1].first + taken[i - 1].second + 4);
  }
}

TEST_F(HeapTest, TheWholeRangeAndNotAByteMore) {
  Start(256);
  void* all = heap.Allocate(252);  // the range less its one header
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(heap.Allocate(1), nullptr);
  EXPECT_EQ(heap.peak(), 256u);
  EXPECT_EQ(memory[256], 0xEE);  // nothing written past the range
  heap.Free(all);
  EXPECT_EQ(heap.Allocate(253), nullptr);
  EXPECT_NE(heap.Allocate(252), nullptr);
}

TEST_F(HeapTest, FreedNeighboursJoinAndTheLowestPlaceIsTaken) {
  Start(400);
  void* a = heap.Allocate(60);
  void* b = heap.Allocate(60);
  void* c = heap.Allocate(60);
  ASSERT_NE(c, nullptr);
  heap.Free(a);
  heap.Free(b);
  void* both = heap.Allocate(120);  // a and b joined: 128 bytes with headers
  EXPECT_EQ(both, a);
  heap.Free(both);
  EXPECT_EQ(heap.Allocate(8), a);  // first fit
  EXPECT_EQ(heap.inUse(), 12u + 64u);
}

// The search starts past the blocks in use at the bottom of the heap; a
// hole too small for one request, or freed below where the search starts,
// is still the place of the next request it holds.
TEST_F(HeapTest, AHoleBelowIsFoundAgain) {
  Start(400);
  void* a = heap.Allocate(12);
  void* b = heap.Allocate(60);
  void* c = heap.Allocate(60);
  ASSERT_NE(c, nullptr);
  heap.Free(a);
  heap.Free(c);
  EXPECT_EQ(heap.Allocate(40), c);  // a is too small
  EXPECT_EQ(heap.Allocate(8), a);
  heap.Free(b);
  EXPECT_EQ(heap.Allocate(60), b);
  EXPECT_EQ(heap.Allocate(8), static_cast<unsigned char*>(c) + 44);
}

TEST_F(HeapTest, RoomIsToldWithoutTakingIt) {
  Start(256);
  void* a = heap.Allocate(100);  // 104 bytes with its header; 152 left
  EXPECT_TRUE(heap.HasRoomFor(148));
  EXPECT_FALSE(heap.HasRoomFor(149));
  EXPECT_EQ(heap.inUse(), 104u);
  heap.Free(a);
  EXPECT_TRUE(heap.HasRoomFor(252));  // the two free blocks joined
  EXPECT_EQ(heap.inUse(), 0u);
  EXPECT_EQ(heap.Allocate(252), a);
}

TEST_F(HeapTest, ADoublingBufferNeedsAboutTwiceItsLargestSize) {
  // A string's buffer doubling while the old one is held, then freed: the
  // peak is what the largest two need at once, not the sum of all.
  Start(4096);
  void* held = heap.Allocate(16);
  for (std::size_t size = 32; size <= 1024; size *= 2) {
    void* grown = heap.Allocate(size);
    ASSERT_NE(grown, nullptr) << size;
    heap.Free(held);
    held = grown;
  }
  EXPECT_LE(heap.peak(), 16u + 4 + 2048u + 8);
}

TEST_F(HeapTest, TooSmallOrTooLarge) {
  Start(4);  // no room for a block
  EXPECT_EQ(heap.Allocate(1), nullptr);
  EXPECT_EQ(heap.Allocate(0), nullptr);
  Start(64);
  EXPECT_EQ(heap.Allocate(~std::size_t{0}), nullptr);
  EXPECT_EQ(heap.Allocate(4096), nullptr);
  heap.Free(nullptr);
  EXPECT_EQ(heap.inUse(), 0u);
}

}  // namespace
}  // namespace doorhop::platform::msdos::runtime
