#pragma once
// Lit-texture cache of the software rasteriser: blocks of texels passed
// through the palette's shade table at a light level interpolated from a
// light map, with an optional dither. Blocks live in a 4 MB ring pool, are
// found by two keys through a hash table and reused least recently used
// first. A block stays valid until the ring passes over it again.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/GFXFunctionTable.h"
#include "gfx/soft/LightMapAllocator.h"
#include "gfx/soft/RenderState.h"

namespace soft {

// The texture an entry is lit from: its detail levels, each half the size
// of the one before (power-of-two sizes).
struct LitSource {
  static constexpr int32_t kMaxLevels = 8;
  int32_t id = 0;  // the bitmap's id; sets the dither phase
  int32_t paletteId = -1;
  int32_t width = 0, height = 0, stride = 0;  // level 0
  int32_t levels = 1;
  const uint8_t* pixels[kMaxLevels] = {};
};

class LitTextureCache {
 public:
  static constexpr int32_t kEntries = 3000;  // the first and the last end the recency list
  static constexpr int32_t kBuckets = 4096;
  static constexpr int32_t kPoolBytes = 4 << 20;
  static constexpr int32_t kNoiseValues = 2047;

  explicit LitTextureCache(LightMapAllocator& allocator = lightMapAllocator());

  void createLitTexture(int32_t fullWidth, int32_t key1, int32_t key2, int32_t fullHeight,
                        int32_t offsetX, int32_t offsetY, int32_t lightShift, LightMap* map,
                        const LitSource* source, int32_t detail);
  // A square entry of width x width texels whose base texture the generator
  // draws into the block itself (called with key1 and key2) before it is lit
  // there. `height` is taken as the width: the generator's bitmap is square.
  void createGeneratedTexture(GFXTextureGenerator generator, int32_t key1, int32_t key2,
                              int32_t width, int32_t height, int32_t lightShift, LightMap* map);
  bool findLitTexture(int32_t key1, int32_t key2);
  LightMap* getLightMap() const;
  void setLightMap(int32_t lightShift, LightMap* map);
  void setLitTextureSource(const LitSource* source);
  void setLitTextureDetail(int32_t level);
  void setLitTextureSize(int32_t size);
  // Empties every bucket and gives every entry's light map back, once.
  void flush();
  // Places and builds the current entry's block when needed; false without
  // a current entry (or nothing to light it from).
  bool select(const PaletteView& palette, TextureView& texture);

  void setNoise(float level);  // 0 turns the dither off
  bool hasCurrent() const { return current_ >= 0; }
  int32_t builtCount() const { return built_; }  // since the last resetBuiltCount
  void resetBuiltCount() { built_ = 0; }
  int32_t generation() const { return generation_; }

 private:
  enum class Build { kFast, kGeneral, kGenerated };
  struct Entry {
    int32_t key1 = 0, key2 = 0;
    bool rebuild = false, filed = false;
    bool fixedSize = false;
    int32_t hashNext = -1, newer = -1, older = -1;
    int32_t width = 0, height = 0;
    const LitSource* source = nullptr;
    int32_t fullWidth = 0, fullHeight = 0, offsetX = 0, offsetY = 0;
    int32_t detail = 0, lightShift = 0;
    Build build = Build::kGeneral;
    GFXTextureGenerator generator = nullptr;
    int32_t generatedPaletteId = -1;  // left by the generator in its bitmap
    int32_t block = -1;               // offset in the pool
    int32_t generation = 0;
    LightMap* map = nullptr;
  };

  static int32_t bucketOf(int32_t key1, int32_t key2);
  void unlinkRecency(int32_t e);
  void makeNewest(int32_t e);
  void unfile(int32_t e);
  void releaseMap(Entry& e);
  int32_t takeEntry(int32_t key1, int32_t key2, int32_t lightShift, LightMap* map);
  void build(Entry& e, const PaletteView& palette);
  void buildGenerated(Entry& e, const PaletteView& palette);
  // Lights the block from `pixels` (w x h texels, rows of rowLength; read
  // wrapped by masks, or at the block's own positions when !wrap).
  void light(Entry& e, const uint8_t* T, int32_t shadeShift, const uint8_t* pixels, int32_t w,
             int32_t h, int32_t rowLength, int32_t d, int32_t noiseIndex, bool wrap);
  int32_t noiseStart(int32_t phase) const;

  LightMapAllocator& allocator_;
  std::vector<Entry> entries_;
  std::vector<int32_t> buckets_;
  std::unique_ptr<uint8_t[]> memory_;  // the pool with room around it for the fillers' guard reads
  uint8_t* pool_ = nullptr;
  int32_t cursor_ = 0;
  int32_t generation_ = 2;
  int32_t current_ = -1;
  int32_t built_ = 0;
  int32_t noise_[kNoiseValues] = {};
};

// The software renderer's cache.
LitTextureCache& litTextureCache();

// The software device's text commands: "flushCache", "enableCacheNoise
// [level]" (0.5 without one) and "disableCacheNoise". False for any other.
bool softwareDeviceCommand(int32_t argc, const char* const* argv);

}  // namespace soft
