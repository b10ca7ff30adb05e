#pragma once
// Lit textures on OpenGL: a texture area and the coarse light map over it
// stay two textures, multiplied when drawn (in one pass with two texture
// units, else by a second pass that multiplies the frame). Entries are
// found by two keys chosen by the caller and reused least recently used
// first; an entry owns its light map until it is taken again, its light map
// is replaced or the cache is flushed.

#include <cstdint>
#include <vector>

#include "gfx/GFXFunctionTable.h"
#include "gfx/gl/TextureKey.h"

class GFXBitmap;
class LightMapAllocator;
struct LightMap;

namespace ogl {

class TextureManager;
struct GLVertex;

class LitTextureCache {
 public:
  static constexpr int32_t kEntries = 2048;
  static constexpr int32_t kBuckets = 2153;
  static constexpr int32_t kLargestGenerated = 256;  // the generation buffer's side

  struct Entry {
    uint32_t key1 = 0, key2 = 0;
    int32_t hashNext = -1, newer = -1, older = -1;
    bool filed = false;
    // Base texture coordinates: s = u x scale + offset, t likewise.
    float baseScale[2] = {1, 1}, baseOffset[2] = {0, 0};
    // Light-map coordinates: s = u sPerU + v sPerV + sOffset, t likewise.
    float sPerU = 0, sPerV = 0, tPerU = 0, tPerV = 0, sOffset = 0, tOffset = 0;
    GFXBitmap* source = nullptr;
    LightMap* map = nullptr;
    int32_t generatedSize = 0;
    GFXTextureGenerator generator = nullptr;
    KeyRecord generatedKey{kPooledKey};
    KeyRecord lightKey{kLightMapKey};
  };

  LitTextureCache(TextureManager& textures, LightMapAllocator& allocator);
  ~LitTextureCache();
  LitTextureCache(const LitTextureCache&) = delete;
  LitTextureCache& operator=(const LitTextureCache&) = delete;

  static uint32_t bucketOf(uint32_t key1, uint32_t key2);
  // The light map's side in texture texels: the power of two of its larger side, at least 8.
  static int32_t lightTextureSide(int32_t columns, int32_t rows);

  void createLitTexture(int32_t fullWidth, uint32_t key1, uint32_t key2, int32_t fullHeight,
                        int32_t offsetX, int32_t offsetY, int32_t lightShift, LightMap* map,
                        GFXBitmap* source);
  void createGeneratedTexture(GFXTextureGenerator generator, uint32_t key1, uint32_t key2,
                              int32_t size, LightMap* map);
  bool find(uint32_t key1, uint32_t key2);
  LightMap* lightMap() const { return current_ >= 0 ? entries_[size_t(current_)].map : nullptr; }
  // The current entry's light map replaced and uploaded again.
  void setLightMap(LightMap* map);
  void setGeneratedSize(int32_t size);
  // No entry can be found any more; every light map goes back.
  void flush();
  const Entry* current() const { return current_ >= 0 ? &entries_[size_t(current_)] : nullptr; }
  // Fill mode 2 over the collected vertices (u, v in their texture coordinates).
  void draw(const GLVertex* vertices, int32_t count);

 private:
  void unlinkRecency(int32_t e);
  void makeNewest(int32_t e);
  void unfile(int32_t e);
  void file(int32_t e);
  // The oldest entry, emptied, made the newest and current, with these.
  int32_t take(uint32_t key1, uint32_t key2, LightMap* map, GFXBitmap* source,
               GFXTextureGenerator generator);
  void giveBackMap(Entry& e);
  bool bindBase(Entry& e);
  void buildGenerated(Entry& e);
  void realise(Entry& e);

  TextureManager& textures_;
  LightMapAllocator& allocator_;
  std::vector<Entry> entries_;
  std::vector<int32_t> buckets_;
  int32_t oldest_ = -1, newest_ = -1;
  int32_t current_ = -1;
  std::vector<uint8_t> generation_;
};

}  // namespace ogl
