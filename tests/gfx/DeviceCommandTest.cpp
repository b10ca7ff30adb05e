// The software device's text commands reach the lit-texture cache.

#include <gtest/gtest.h>

#include <vector>

#include "gfx/GFXSoftwareDevice.h"
#include "gfx/soft/LitTextureCache.h"
#include "platform/Video.h"

namespace {

void run(GFXSoftwareDevice& device, std::vector<const char*> words) {
  std::vector<char*> argv;
  std::vector<std::vector<char>> storage;
  for (const char* w : words) storage.emplace_back(w, w + std::char_traits<char>::length(w) + 1);
  for (auto& s : storage) argv.push_back(s.data());
  device.command(int32_t(argv.size()), argv.data());
}

TEST(DeviceCommand, FlushCacheEmptiesTheLitTextureCacheAndOtherWordsLeaveItAlone) {
  std::vector<uint8_t> level0(32 * 34, 3), level1(16 * 18, 4);
  soft::LitSource source;
  source.id = 5;
  source.width = source.height = source.stride = 32;
  source.levels = 2;
  source.pixels[0] = level0.data();
  source.pixels[1] = level1.data();
  LightMap* map = lightMapAllocator().allocate(4);
  map->columns = map->rows = 2;
  map->originX = map->originY = 0;
  for (int i = 0; i < 4; ++i) map->cells[i] = uint16_t(8 << 12);

  soft::LitTextureCache& cache = soft::litTextureCache();
  cache.flush();
  cache.createLitTexture(32, 901, 902, 32, 0, 0, 4, map, &source, 0);
  ASSERT_TRUE(cache.findLitTexture(901, 902));

  GFXSoftwareDevice device{plat::kNoWindow, plat::kNoWindow};
  for (auto words : {std::vector<const char*>{"flushcache"},
                     {"enableCacheNoise", "0.25"},
                     {"disableCacheNoise"},
                     {"enableCacheNoise"},
                     {"idle"}})
    run(device, words);
  EXPECT_TRUE(cache.findLitTexture(901, 902));

  run(device, {"flushCache"});
  EXPECT_FALSE(cache.findLitTexture(901, 902));
  device.command(0, nullptr);
  cache.setNoise(0.0f);
}

}  // namespace
