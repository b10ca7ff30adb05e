#include "gfx/gl/LitTextures.h"

#include <algorithm>

#include "gfx/GFXBitmap.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/Surface.h"
#include "gfx/gl/TextureManager.h"
#include "gfx/soft/LightMapAllocator.h"

namespace ogl {

namespace {
int32_t side(uint8_t stored) { return stored == 0 ? 256 : stored; }
}  // namespace

LitTextureCache::LitTextureCache(TextureManager& textures, LightMapAllocator& allocator)
    : textures_(textures),
      allocator_(allocator),
      entries_(size_t(kEntries)),
      buckets_(size_t(kBuckets), -1) {
  for (int32_t e = 0; e < kEntries; ++e) makeNewest(e);
}

LitTextureCache::~LitTextureCache() {
  for (Entry& e : entries_) giveBackMap(e);
}

uint32_t LitTextureCache::bucketOf(uint32_t key1, uint32_t key2) {
  return ((((key2 >> 6) ^ key1) >> 5) ^ key2) % uint32_t(kBuckets);
}

int32_t LitTextureCache::lightTextureSide(int32_t columns, int32_t rows) {
  return std::max<int32_t>(
      8, int32_t(TextureManager::nextPowerOfTwo(uint32_t(std::max({columns, rows, 1})))));
}

void LitTextureCache::unlinkRecency(int32_t i) {
  Entry& e = entries_[size_t(i)];
  (e.older >= 0 ? entries_[size_t(e.older)].newer : oldest_) = e.newer;
  (e.newer >= 0 ? entries_[size_t(e.newer)].older : newest_) = e.older;
  e.newer = e.older = -1;
}

void LitTextureCache::makeNewest(int32_t i) {
  Entry& e = entries_[size_t(i)];
  e.older = newest_;
  e.newer = -1;
  (newest_ >= 0 ? entries_[size_t(newest_)].newer : oldest_) = i;
  newest_ = i;
}

void LitTextureCache::unfile(int32_t i) {
  Entry& e = entries_[size_t(i)];
  if (!e.filed) return;
  int32_t* link = &buckets_[bucketOf(e.key1, e.key2)];
  while (*link >= 0 && *link != i) link = &entries_[size_t(*link)].hashNext;
  if (*link == i) *link = e.hashNext;
  e.hashNext = -1;
  e.filed = false;
}

void LitTextureCache::file(int32_t i) {
  Entry& e = entries_[size_t(i)];
  int32_t& head = buckets_[bucketOf(e.key1, e.key2)];
  e.hashNext = head;
  head = i;
  e.filed = true;
}

void LitTextureCache::giveBackMap(Entry& e) {
  if (e.map != nullptr) allocator_.release(e.map);
  e.map = nullptr;
}

int32_t LitTextureCache::take(uint32_t key1, uint32_t key2, LightMap* map, GFXBitmap* source,
                              GFXTextureGenerator generator) {
  const int32_t i = oldest_;
  unlinkRecency(i);
  makeNewest(i);
  current_ = i;
  Entry& e = entries_[size_t(i)];
  textures_.release(e.lightKey.key());
  e.lightKey = KeyRecord(kLightMapKey);
  giveBackMap(e);
  e.generatedKey.clear();
  unfile(i);
  e.key1 = key1;
  e.key2 = key2;
  e.map = map;
  e.source = source;
  e.generator = generator;
  e.generatedSize = 0;
  return i;
}

void LitTextureCache::createLitTexture(int32_t fullWidth, uint32_t key1, uint32_t key2,
                                       int32_t fullHeight, int32_t offsetX, int32_t offsetY,
                                       int32_t lightShift, LightMap* map, GFXBitmap* source) {
  const int32_t i = take(key1, key2, map, source, nullptr);
  Entry& e = entries_[size_t(i)];
  const float sw = source != nullptr ? float(std::max(source->width, 1)) : 1.0f;
  const float sh = source != nullptr ? float(std::max(source->height, 1)) : 1.0f;
  e.baseScale[0] = float(fullWidth) / sw;
  e.baseScale[1] = float(fullHeight) / sh;
  e.baseOffset[0] = float(offsetX) / sw;
  e.baseOffset[1] = float(offsetY) / sh;
  const float cellTexels = float(1 << std::clamp(lightShift, 0, 16));
  const int32_t columns = map != nullptr ? side(map->columns) : 1;
  const int32_t rows = map != nullptr ? side(map->rows) : 1;
  const float m = float(lightTextureSide(columns, rows));
  e.sPerU = float(fullWidth) / cellTexels / m;
  e.tPerV = float(fullHeight) / cellTexels / m;
  e.sPerV = e.tPerU = 0.0f;
  // Cell i covers area texel i x cellTexels - origin; a half texel puts
  // the light texel's centre on the cell.
  const float originX = map != nullptr ? map->originX : 0,
              originY = map != nullptr ? map->originY : 0;
  e.sOffset = originX / (cellTexels * m) + 0.5f / m;
  e.tOffset = originY / (cellTexels * m) + 0.5f / m;
  file(i);
  realise(e);
}

void LitTextureCache::createGeneratedTexture(GFXTextureGenerator generator, uint32_t key1,
                                             uint32_t key2, int32_t size, LightMap* map) {
  const int32_t i = take(key1, key2, map, nullptr, generator);
  Entry& e = entries_[size_t(i)];
  e.generatedSize = std::clamp(size, 1, kLargestGenerated);
  e.baseScale[0] = e.baseScale[1] = 1.0f;
  e.baseOffset[0] = e.baseOffset[1] = 0.0f;
  const int32_t columns = map != nullptr ? side(map->columns) : 1;
  const float m = float(lightTextureSide(columns, 1));
  // The first and last cells sit on the edges of the generated texture.
  e.sPerU = e.tPerV = float(columns - 1) / m;
  e.sPerV = e.tPerU = 0.0f;
  e.sOffset = e.tOffset = 0.5f / m;
  file(i);
  realise(e);
}

bool LitTextureCache::find(uint32_t key1, uint32_t key2) {
  for (int32_t i = buckets_[bucketOf(key1, key2)]; i >= 0; i = entries_[size_t(i)].hashNext) {
    const Entry& e = entries_[size_t(i)];
    if (e.key1 == key1 && e.key2 == key2) {
      current_ = i;
      unlinkRecency(i);
      makeNewest(i);
      return true;
    }
  }
  current_ = -1;
  return false;
}

void LitTextureCache::setLightMap(LightMap* map) {
  if (current_ < 0) return;
  Entry& e = entries_[size_t(current_)];
  if (e.map != nullptr) {
    textures_.release(e.lightKey.key());
    if (e.map != map) allocator_.release(e.map);
  }
  e.map = map;
  realise(e);
}

void LitTextureCache::setGeneratedSize(int32_t size) {
  if (current_ < 0) return;
  Entry& e = entries_[size_t(current_)];
  if (e.generator != nullptr) e.generatedSize = std::clamp(size, 1, kLargestGenerated);
}

void LitTextureCache::flush() {
  current_ = -1;
  std::fill(buckets_.begin(), buckets_.end(), -1);
  for (Entry& e : entries_) {
    giveBackMap(e);
    e.lightKey.clear();
    e.generatedKey.clear();
    e.filed = false;
    e.hashNext = -1;
  }
}

void LitTextureCache::buildGenerated(Entry& e) {
  const int32_t n = e.generatedSize;
  generation_.assign(size_t(n) * size_t(n), 0);
  GFXBitmap bitmap;
  bitmap.width = bitmap.height = bitmap.stride = n;
  bitmap.imageSize = uint32_t(n * n);
  bitmap.pixels = bitmap.levelPixels[0] = generation_.data();
  e.generator(&bitmap, e.key1, e.key2);
  textures_.download(&bitmap, e.generatedKey.key(), 0, true);
  // A palette or pixels the generator gave the bitmap go with it.
}

bool LitTextureCache::bindBase(Entry& e) {
  if (e.generator != nullptr) {
    if (textures_.bind(e.generatedKey.key(), 0)) return true;
    buildGenerated(e);
    return true;
  }
  if (e.source == nullptr) return false;
  const TextureKey key = TextureKey::of(e.source);
  if (!textures_.bind(key, 0)) textures_.download(e.source, key, 0, false);
  return true;
}

void LitTextureCache::realise(Entry& e) {
  if (e.generator != nullptr) {
    if (textures_.isResident(e.generatedKey.key()))
      textures_.touch(e.generatedKey.key());
    else
      buildGenerated(e);
  } else if (e.source != nullptr) {
    const TextureKey key = TextureKey::of(e.source);
    if (textures_.isResident(key))
      textures_.touch(key);
    else
      textures_.download(e.source, key, 0, false);
  }
  if (textures_.isPooledResident(e.lightKey.key()))
    textures_.touch(e.lightKey.key());
  else
    textures_.downloadLightMap(e.map, e.lightKey.key(), textures_.twoUnits() ? 1 : 0);
}

namespace {
void baseCoordinates(const LitTextureCache::Entry& e, const GLVertex& v, float st[2]) {
  st[0] = v.texture[0] * e.baseScale[0] + e.baseOffset[0];
  st[1] = v.texture[1] * e.baseScale[1] + e.baseOffset[1];
}
void lightCoordinates(const LitTextureCache::Entry& e, const GLVertex& v, float st[2]) {
  const float u = v.texture[0], w = v.texture[1];
  st[0] = u * e.sPerU + w * e.sPerV + e.sOffset;
  st[1] = u * e.tPerU + w * e.tPerV + e.tOffset;
}
}  // namespace

void LitTextureCache::draw(const GLVertex* vertices, int32_t count) {
  if (current_ < 0 || count <= 0) return;
  Entry& e = entries_[size_t(current_)];
  if (!bindBase(e)) return;
  StateCache& state = textures_.state();
  const bool lit = e.map != nullptr;
  float base[2], light[2];
  if (textures_.twoUnits()) {
    state.enableTexturing(true, lit);
    if (lit && !textures_.bindPooled(e.lightKey.key(), 1))
      textures_.downloadLightMap(e.map, e.lightKey.key(), 1);
    state.blend(GL_ONE, GL_ZERO);
    state.setTexEnv(GL_REPLACE, GL_MODULATE);
    gl().Color3f(1, 1, 1);
    gl().Begin(GL_TRIANGLE_FAN);
    for (int32_t i = 0; i < count; ++i) {
      baseCoordinates(e, vertices[i], base);
      lightCoordinates(e, vertices[i], light);
      state.multiTexCoord()(kTexture0Sgis, base);
      state.multiTexCoord()(kTexture1Sgis, light);
      gl().Vertex4fv(vertices[i].position);
    }
    gl().End();
    return;
  }
  state.enableTexturing(true, false);
  state.blend(GL_ONE, GL_ZERO);
  state.setTexEnv(GL_REPLACE, GL_REPLACE);
  gl().Begin(GL_TRIANGLE_FAN);
  for (int32_t i = 0; i < count; ++i) {
    baseCoordinates(e, vertices[i], base);
    gl().TexCoord2fv(base);
    gl().Vertex4fv(vertices[i].position);
  }
  gl().End();
  if (!lit) return;
  if (!textures_.bindPooled(e.lightKey.key(), 0))
    textures_.downloadLightMap(e.map, e.lightKey.key(), 0);
  // The frame is multiplied by the light texel.
  state.blend(GL_ZERO, GL_SRC_COLOR);
  gl().Begin(GL_TRIANGLE_FAN);
  for (int32_t i = 0; i < count; ++i) {
    lightCoordinates(e, vertices[i], light);
    gl().TexCoord2f(light[0], light[1]);
    gl().Vertex4fv(vertices[i].position);
  }
  gl().End();
}

}  // namespace ogl
