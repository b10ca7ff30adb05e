#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gfx/soft/LitTextureCache.h"

using soft::LitTextureCache;

namespace {

struct Fixture {
  std::vector<uint8_t> shade = std::vector<uint8_t>(16 * 256);
  soft::PaletteTables record;
  soft::PaletteView palette;
  std::vector<uint8_t> level0 = std::vector<uint8_t>(32 * 34),
                       level1 = std::vector<uint8_t>(16 * 18);
  soft::LitSource source;
  LightMapAllocator allocator;
  Fixture() {
    for (size_t i = 0; i < shade.size(); ++i) shade[i] = uint8_t((i / 256) * 16 + (i % 256) % 16);
    record = {-1, shade.data(), nullptr, nullptr};
    palette = {&record, 1, 4, 1};
    for (size_t i = 0; i < level0.size(); ++i) level0[i] = uint8_t(i * 5 % 16);
    for (size_t i = 0; i < level1.size(); ++i) level1[i] = uint8_t(i * 3 % 16);
    source.id = 17;
    source.width = source.height = source.stride = 32;
    source.levels = 2;
    source.pixels[0] = level0.data();
    source.pixels[1] = level1.data();
  }
  // A light map of columns x rows cells, all at one level.
  LightMap* uniformMap(int columns, int rows, int level, int origin = 0) {
    LightMap* map = allocator.allocate(columns * rows);
    map->columns = uint8_t(columns), map->rows = uint8_t(rows);
    map->originX = map->originY = uint8_t(origin);
    for (int i = 0; i < columns * rows; ++i) map->cells[i] = uint16_t(level << 12);
    return map;
  }
};

}  // namespace

TEST(LitCache, WithoutNoiseAUniformBrightMapGivesTheBrightestShadeRow) {
  for (bool fast : {true, false}) {
    Fixture f;
    LitTextureCache cache(f.allocator);
    cache.setNoise(0.0f);
    // 32 x 32 with cells 8 apart: 5 x 5 cells cover it whole (the fast build);
    // a 16 x 16 area at (8, 8) takes the general build.
    if (fast)
      cache.createLitTexture(32, 1, 2, 32, 0, 0, 3, f.uniformMap(5, 5, 15), &f.source, 0);
    else
      cache.createLitTexture(16, 1, 2, 16, 8, 8, 3, f.uniformMap(3, 3, 15), &f.source, 0);
    soft::TextureView texture;
    ASSERT_TRUE(cache.select(f.palette, texture));
    const int size = fast ? 32 : 16, offset = fast ? 0 : 8;
    ASSERT_EQ(texture.stride, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(texture.pixels[y * size + x],
                  f.shade[15 * 256 + f.level0[size_t((y + offset) * 32 + x + offset)]])
            << (fast ? "fast " : "general ") << x << "," << y;
  }
}

TEST(LitCache, LightMapsAreReleasedOnceAcrossAFlush) {
  // A flush gives every entry's light map back; taking the entry again
  // later must not give it back a second time.
  Fixture f;
  LitTextureCache cache(f.allocator);
  for (int i = 0; i < 50; ++i)
    cache.createLitTexture(32, i, 0, 32, 0, 0, 3, f.uniformMap(5, 5, 8), &f.source, 0);
  EXPECT_EQ(f.allocator.blocksInUse(), 50);
  cache.flush();
  EXPECT_EQ(f.allocator.blocksInUse(), 0);
  std::set<LightMap*> live;
  for (int i = 0; i < LitTextureCache::kEntries; ++i) {
    LightMap* map = f.uniformMap(5, 5, 8);
    cache.createLitTexture(32, 1000 + i, 0, 32, 0, 0, 3, map, &f.source, 0);
    ASSERT_GE(f.allocator.blocksInUse(), 0);
    ASSERT_LE(f.allocator.blocksInUse(), LitTextureCache::kEntries - 2);
  }
  // Every entry now owns a distinct block.
  for (int i = LitTextureCache::kEntries - 2998; i < LitTextureCache::kEntries; ++i) {
    ASSERT_TRUE(cache.findLitTexture(1000 + i, 0)) << i;
    EXPECT_TRUE(live.insert(cache.getLightMap()).second) << i;
  }
}

TEST(LitCache, KeysSharingABucketStayApart) {
  Fixture f;
  LitTextureCache cache(f.allocator);
  cache.createLitTexture(32, 1, 2, 32, 0, 0, 3, f.uniformMap(5, 5, 3), &f.source, 0);
  LightMap* first = cache.getLightMap();
  cache.createLitTexture(32, 2, 1, 32, 0, 0, 3, f.uniformMap(5, 5, 9), &f.source, 0);
  LightMap* second = cache.getLightMap();
  ASSERT_TRUE(cache.findLitTexture(1, 2));
  EXPECT_EQ(cache.getLightMap(), first);
  ASSERT_TRUE(cache.findLitTexture(2, 1));
  EXPECT_EQ(cache.getLightMap(), second);
  EXPECT_FALSE(cache.findLitTexture(1, 1));
  EXPECT_FALSE(cache.hasCurrent());
  cache.flush();
  EXPECT_FALSE(cache.findLitTexture(1, 2));
}

TEST(LitCache, ABlockThatTheRingPassesOverIsRebuilt) {
  Fixture f;
  LitTextureCache cache(f.allocator);
  cache.createLitTexture(32, 1, 1, 32, 0, 0, 3, f.uniformMap(5, 5, 15), &f.source, 0);
  soft::TextureView texture;
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(cache.builtCount(), 1);
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(cache.builtCount(), 1);  // still valid
  // Fill the rest of the ring, then a little more: the first block is overwritten.
  const int blocks = LitTextureCache::kPoolBytes / (64 * 64) + 1;
  for (int i = 0; i < blocks; ++i) {
    cache.createLitTexture(64, 100 + i, 0, 64, 0, 0, 3, nullptr, &f.source, 0);
    cache.setLightMap(3, f.uniformMap(9, 9, 2));
    ASSERT_TRUE(cache.select(f.palette, texture));
  }
  const int before = cache.builtCount();
  ASSERT_TRUE(cache.findLitTexture(1, 1));
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(cache.builtCount(), before + 1);
}

TEST(LitCache, DetailIsLimitedToTheLightShiftAndTheSourceLevels) {
  Fixture f;
  LitTextureCache cache(f.allocator);
  cache.createLitTexture(32, 1, 1, 32, 0, 0, 3, f.uniformMap(5, 5, 15), &f.source,
                         5);  // 2 levels only
  soft::TextureView texture;
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(texture.stride, 16);
  cache.setLitTextureDetail(0);
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(texture.stride, 32);
  cache.setLightMap(0, f.uniformMap(33, 33, 15));
  cache.setLitTextureDetail(1);  // above the light shift 0
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(texture.stride, 32);
}

TEST(LitCache, DeviceCommands) {
  struct Case {
    std::vector<const char*> args;
    bool known;
  };
  const std::vector<Case> cases = {{{"flushCache"}, true},
                                   {{"enableCacheNoise"}, true},
                                   {{"enableCacheNoise", "0.25"}, true},
                                   {{"enableCacheNoise", "nonsense"}, true},
                                   {{"disableCacheNoise"}, true},
                                   {{"idle"}, false},
                                   {{"flushcache"}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(soft::softwareDeviceCommand(int32_t(c.args.size()), c.args.data()), c.known)
        << c.args[0];
  EXPECT_FALSE(soft::softwareDeviceCommand(0, nullptr));
}
