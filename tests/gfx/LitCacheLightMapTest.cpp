#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gfx/soft/LightMapAllocator.h"

TEST(LitCacheLightMaps, EachRequestGetsTheSmallestClassThatHoldsIt) {
  struct Case {
    int32_t cells, sizeClass;
  };
  const Case cases[] = {{0, 0},   {1, 0},   {32, 0},   {33, 1},   {80, 1},   {81, 2},
                        {400, 3}, {401, 4}, {1100, 4}, {5300, 5}, {5301, 6}, {22000, 6}};
  LightMapAllocator allocator;
  for (const Case& c : cases) {
    LightMap* map = allocator.allocate(c.cells);
    ASSERT_NE(map, nullptr) << c.cells;
    EXPECT_EQ(map->sizeClass, c.sizeClass) << c.cells;
    // The whole block is usable.
    for (int32_t i = 0; i < c.cells; ++i) map->cells[i] = uint16_t(i);
  }
  EXPECT_EQ(allocator.allocate(22001), nullptr);
  EXPECT_EQ(allocator.allocate(-1), nullptr);
  EXPECT_EQ(allocator.blocksInUse(), 12);
}

TEST(LitCacheLightMaps, ClassesGrowTwentyBlocksAtATime) {
  LightMapAllocator allocator;
  std::vector<LightMap*> maps;
  for (int i = 0; i < 21; ++i) maps.push_back(allocator.allocate(10));
  EXPECT_EQ(allocator.blocksAllocated(), 40);
  EXPECT_EQ(allocator.blocksInUse(), 21);
  EXPECT_EQ(std::set<LightMap*>(maps.begin(), maps.end()).size(), 21u);
}

TEST(LitCacheLightMaps, ABlockReleasedTwiceIsHandedOutOnlyOnce) {
  // A cache flush followed by the entry's own release used to put one block
  // on the free stack twice; two later light maps then shared it.
  LightMapAllocator allocator;
  LightMap* map = allocator.allocate(50);
  allocator.release(map);
  allocator.release(map);
  allocator.release(nullptr);
  EXPECT_EQ(allocator.blocksInUse(), 0);
  std::set<LightMap*> handedOut;
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(handedOut.insert(allocator.allocate(50)).second) << i;
  EXPECT_EQ(allocator.blocksInUse(), 40);
  int foreign = 0;
  allocator.release(reinterpret_cast<LightMap*>(&foreign));  // not ours: ignored
  EXPECT_EQ(allocator.blocksInUse(), 40);
}
