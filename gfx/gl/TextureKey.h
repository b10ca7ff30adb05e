#pragma once
// The four words that say which texture holds a picture: a bitmap's id and
// its three cache-key words, or a key record of its own (light maps). Word 0
// picks the kind: -1 a pooled texture, -2 a light map's pooled texture,
// anything else (the bitmap's id) a texture of its own.

#include <cstdint>

#include "gfx/GFXBitmap.h"

namespace ogl {

inline constexpr uint32_t kPooledKey = 0xFFFFFFFFu;
inline constexpr uint32_t kLightMapKey = 0xFFFFFFFEu;
inline constexpr uint32_t kNoTexture = 0xFFFFFFFFu;

class TextureKey {
 public:
  TextureKey(uint32_t* first, uint32_t* rest) : first_(first), rest_(rest) {}
  static TextureKey of(GFXBitmap* bitmap) { return {&bitmap->id, bitmap->cacheKey}; }

  uint32_t& operator[](int32_t i) const { return i == 0 ? *first_ : rest_[i - 1]; }
  // Word 0 in -16..-1: a pooled kind.
  bool pooled() const { return *first_ >= 0xFFFFFFF0u; }

 private:
  uint32_t* first_;
  uint32_t* rest_;
};

// A key standing alone, as light maps and generated textures have it.
struct KeyRecord {
  uint32_t words[4] = {kPooledKey, kNoTexture, kNoTexture, kNoTexture};

  explicit KeyRecord(uint32_t kind = kPooledKey) { words[0] = kind; }
  TextureKey key() { return {&words[0], &words[1]}; }
  // Back to matching no texture.
  void clear() { words[1] = words[2] = words[3] = kNoTexture; }
};

}  // namespace ogl
