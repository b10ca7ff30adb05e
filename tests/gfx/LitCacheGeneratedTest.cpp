// Generated lit textures: the generator draws the base texture into a
// square bitmap over the cache block, which is then lit in place.

#include <gtest/gtest.h>

#include <vector>

#include "Core/code/UTRandom.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/soft/LitTextureCache.h"

using soft::LitTextureCache;

namespace {

struct Call {
  uint32_t key1, key2;
  int32_t width, height, stride, paletteIndex;
};
std::vector<Call> calls;
int32_t paletteToLeave = -1;

uint8_t baseTexel(int32_t x, int32_t y, uint32_t key1, uint32_t key2) {
  return uint8_t((x + 3 * y + key1 + key2) % 16);
}

// Draws a pattern of its keys, names a palette id and gives the bitmap a
// palette of its own, which the cache must release.
void patternGenerator(GFXBitmap* target, uint32_t key1, uint32_t key2) {
  calls.push_back(
      {key1, key2, target->width, target->height, target->stride, target->paletteIndex});
  for (int32_t y = 0; y < target->height; ++y)
    for (int32_t x = 0; x < target->width; ++x) target->row(y)[x] = baseTexel(x, y, key1, key2);
  target->paletteIndex = paletteToLeave;
  target->palette = new GFXPalette;
}

// Two palette records whose shade tables differ: record 5's rows are
// offset by 100.
struct Fixture {
  std::vector<uint8_t> shade3 = std::vector<uint8_t>(16 * 256),
                       shade5 = std::vector<uint8_t>(16 * 256);
  soft::PaletteTables records[2];
  soft::PaletteView palette;
  LightMapAllocator allocator;
  Fixture() {
    for (size_t i = 0; i < shade3.size(); ++i) {
      shade3[i] = uint8_t((i / 256) * 16 + (i % 256) % 16);
      shade5[i] = uint8_t(100 + shade3[i]);
    }
    records[0] = {3, shade3.data(), nullptr, nullptr};
    records[1] = {5, shade5.data(), nullptr, nullptr};
    palette = {records, 2, 4, 1};
    calls.clear();
    paletteToLeave = -1;
  }
  LightMap* uniformMap(int side, int level) {
    LightMap* map = allocator.allocate(side * side);
    map->columns = map->rows = uint8_t(side);
    map->originX = map->originY = 0;
    for (int i = 0; i < side * side; ++i) map->cells[i] = uint16_t(level << 12);
    return map;
  }
};

}  // namespace

TEST(LitCacheGenerated, TheGeneratorDrawsTheBlockAndItsPaletteIdPicksTheShadeTable) {
  struct Case {
    int32_t leaves;
    int32_t level;
    bool recordFive;
  };
  const Case cases[] = {{5, 15, true}, {-1, 15, false}, {3, 7, false}, {99, 2, false}};
  for (const Case& c : cases) {
    Fixture f;
    paletteToLeave = c.leaves;
    LitTextureCache cache(f.allocator);
    cache.setNoise(0.0f);
    cache.createGeneratedTexture(patternGenerator, 11, 20, 16, 16, 4, f.uniformMap(2, c.level));
    soft::TextureView texture;
    ASSERT_TRUE(cache.select(f.palette, texture));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key1, 11u);
    EXPECT_EQ(calls[0].key2, 20u);
    EXPECT_EQ(calls[0].width, 16);
    EXPECT_EQ(calls[0].height, 16);
    EXPECT_EQ(calls[0].stride, 16);
    EXPECT_EQ(calls[0].paletteIndex, -1);
    ASSERT_EQ(texture.stride, 16);
    ASSERT_EQ(texture.height, 16);
    EXPECT_EQ(texture.paletteId, c.leaves);
    const std::vector<uint8_t>& T = c.recordFive ? f.shade5 : f.shade3;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(texture.pixels[y * 16 + x], T[size_t(c.level * 256 + baseTexel(x, y, 11, 20))])
            << "palette " << c.leaves << " at " << x << "," << y;
  }
}

TEST(LitCacheGenerated, TheDitherStartsAtTheFirstKey) {
  // One cell square over the whole 16 x 16 block at level 8: the texels take
  // the noise values in row order from (key1 & 2047) + 1, 0 after 2046, and
  // +0.5 x 4096 lifts a texel to row 9.
  std::vector<int32_t> noise;
  UTRandom random(UTRandom::kDefaultSeed);
  for (int i = 0; i < LitTextureCache::kNoiseValues; ++i) {
    const double r = random.next() / 4294967296.0;
    noise.push_back(r <= 1.0 / 3.0 ? 0 : r <= 2.0 / 3.0 ? 2048 : -2048);
  }
  for (uint32_t key1 : {0u, 5u, 2045u, 2046u, 2047u, 4094u}) {
    Fixture f;
    LitTextureCache cache(f.allocator);
    cache.createGeneratedTexture(patternGenerator, key1, 0, 16, 16, 4, f.uniformMap(2, 8));
    soft::TextureView texture;
    ASSERT_TRUE(cache.select(f.palette, texture));
    int32_t index = int32_t(key1 & 2047) + 1;
    if (index >= LitTextureCache::kNoiseValues) index = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int32_t v = 8 * 0x1111 + noise[size_t(index)];
        if (++index == LitTextureCache::kNoiseValues) index = 0;
        ASSERT_EQ(texture.pixels[y * 16 + x],
                  f.shade3[size_t(((v >> 4) & ~255) + baseTexel(x, y, key1, 0))])
            << "key " << key1 << " at " << x << "," << y;
      }
  }
}

TEST(LitCacheGenerated, TheBlockIsGeneratedOncePerPlacementAndAgainAtANewSize) {
  Fixture f;
  LitTextureCache cache(f.allocator);
  cache.setNoise(0.0f);
  cache.createGeneratedTexture(patternGenerator, 1, 2, 16, 16, 4, f.uniformMap(2, 15));
  soft::TextureView texture;
  ASSERT_TRUE(cache.select(f.palette, texture));
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(calls.size(), 1u);
  cache.createLitTexture(32, 9, 9, 32, 0, 0, 3, nullptr, nullptr, 0);  // another entry in between
  ASSERT_TRUE(cache.findLitTexture(1, 2));
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(calls.size(), 1u);
  cache.setLitTextureSize(32);
  ASSERT_TRUE(cache.select(f.palette, texture));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].width, 32);
  EXPECT_EQ(calls[1].stride, 32);
  EXPECT_EQ(texture.stride, 32);
  EXPECT_EQ(texture.height, 32);
  // A new light map rebuilds the block from the generator again.
  cache.setLightMap(4, f.uniformMap(3, 15));
  ASSERT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(calls.size(), 3u);
  cache.flush();
  EXPECT_EQ(f.allocator.blocksInUse(), 0);
}

TEST(LitCacheGenerated, SizesTheRingCannotHoldAndMissingPartsBuildNothing) {
  Fixture f;
  LitTextureCache cache(f.allocator);
  soft::TextureView texture;
  for (int32_t width : {0, -16, 4096, 1 << 30}) {
    cache.createGeneratedTexture(patternGenerator, 1, 2, width, width, 4, f.uniformMap(2, 15));
    EXPECT_FALSE(cache.select(f.palette, texture)) << width;
  }
  cache.createGeneratedTexture(nullptr, 1, 2, 16, 16, 4, f.uniformMap(2, 15));
  EXPECT_FALSE(cache.select(f.palette, texture));
  cache.createGeneratedTexture(patternGenerator, 1, 2, 16, 16, 4, nullptr);
  EXPECT_FALSE(cache.select(f.palette, texture));
  EXPECT_TRUE(calls.empty());
  // The largest square the ring holds.
  cache.createGeneratedTexture(patternGenerator, 1, 2, 2048, 2048, 11, f.uniformMap(2, 15));
  EXPECT_TRUE(cache.select(f.palette, texture));
  EXPECT_EQ(calls.size(), 1u);
}
