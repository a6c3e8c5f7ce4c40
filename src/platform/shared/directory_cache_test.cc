/*
 * Runs DirectoryCache over a fake host, so no real directory is opened. Destroyed handles add
 * their number to a vector the test owns, and listings are short texts, so plain values show which
 * handle was kept and when a listing was taken anew.
 */
#include "platform/shared/directory_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace doorhop::platform::shared {
namespace {

// A host whose handles are numbers, which record their closing, and whose
// listings say which handle was listed and whether again.
struct FakeHost {
  class OwnedHandle {
   public:
    OwnedHandle() = default;
    OwnedHandle(int handle, std::vector<int>* closed) : handle(handle), closed(closed) {}
    // The source is left at -1, so only the last owner records the closing.
    OwnedHandle(OwnedHandle&& other) noexcept
        : handle(std::exchange(other.handle, -1)), closed(other.closed) {}
    OwnedHandle& operator=(OwnedHandle&&) = delete;
    ~OwnedHandle() {
      // An empty handle has a null `closed`, which this test keeps from being used.
      if (handle >= 0) closed->push_back(handle);
    }
    int get() const { return handle; }

   private:
    int handle = -1;
    std::vector<int>* closed = nullptr;
  };
  struct Listing {
    std::string names;
  };
  static Listing List(int handle, bool again) {
    return {std::to_string(handle) + (again ? " again" : " first")};
  }
};

using Cache = DirectoryCache<FakeHost>;

TEST(DirectoryCache, HoldsTheFirstHandleOnADirectoryForTheRun) {
  std::vector<int> closed;
  {
    Cache cache;
    EXPECT_EQ(cache.HandleOf({1, 2}), -1);
    EXPECT_EQ(cache.Hold({1, 2}, {7, &closed}), 7);
    // The same directory, reached again: its first handle stays.
    EXPECT_EQ(cache.Hold({1, 2}, {8, &closed}), 7);
    // Handle 8 was refused, so it closed with the argument of that call, while the cache still
    // holds 7.
    EXPECT_EQ(closed, std::vector<int>{8});
    EXPECT_EQ(cache.Hold({1, 3}, {9, &closed}), 9);
    EXPECT_EQ(cache.HandleOf({1, 2}), 7);
    EXPECT_EQ(cache.HandleOf({2, 2}), -1) << "another device's directory";
    EXPECT_EQ(Cache::Held().handle, -1) << "a directory held by nothing";
  }
  // 8 closed earlier; 7 and 9 close with the cache at the end of the block, which `closed`
  // outlives.
  EXPECT_EQ(closed.size(), 3u) << "the cache closes what it holds";
}

TEST(DirectoryCache, ListsADirectoryOnceUnlessAskedAfresh) {
  Cache cache;
  // The steps share one cache, so each depends on those before it.
  struct Step {
    Cache::Held directory;
    bool afresh;
    const char* listing;
    bool listedNow;
  } steps[] = {
      {{7, {1, 2}}, false, "7 first", true},   // never listed
      {{7, {1, 2}}, false, "7 first", false},  // kept
      {{9, {1, 3}}, false, "9 first", true},   // another directory
      {{7, {1, 2}}, true, "7 again", true},    // afresh, from its start
      {{7, {1, 2}}, false, "7 again", false},  // the fresh one kept
      {{9, {1, 3}}, true, "9 again", true},
  };
  for (const Step& step : steps) {
    // Starts as the opposite of what is expected, so a call that never sets it fails the check.
    bool listedNow = !step.listedNow;
    const FakeHost::Listing& listing = cache.ListingOf(step.directory, step.afresh, &listedNow);
    EXPECT_EQ(listing.names, step.listing) << step.directory.handle << " afresh " << step.afresh;
    EXPECT_EQ(listedNow, step.listedNow) << step.directory.handle << " afresh " << step.afresh;
  }
}

}  // namespace
}  // namespace doorhop::platform::shared
