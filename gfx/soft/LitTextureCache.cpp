#include "gfx/soft/LitTextureCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Core/code/UTRandom.h"
#include "gfx/GFXBitmap.h"

namespace soft {

namespace {
constexpr int32_t kPoolMargin = 256000;  // on each side of the pool
constexpr int32_t kOldest = 0, kNewest = LitTextureCache::kEntries - 1;
}  // namespace

LitTextureCache& litTextureCache() {
  static LitTextureCache cache;
  return cache;
}

LitTextureCache::LitTextureCache(LightMapAllocator& allocator)
    : allocator_(allocator), entries_(kEntries), buckets_(kBuckets, -1) {
  memory_ = std::make_unique<uint8_t[]>(size_t(kPoolBytes) + 2 * kPoolMargin);
  pool_ = memory_.get() + kPoolMargin;
  for (int32_t i = 0; i < kEntries; ++i) {
    entries_[size_t(i)].older = i - 1;
    entries_[size_t(i)].newer = i + 1 < kEntries ? i + 1 : -1;
    entries_[size_t(i)].generation = generation_ - 2;
  }
  setNoise(0.5f);
}

int32_t LitTextureCache::bucketOf(int32_t key1, int32_t key2) {
  const int32_t h = key1 ^ key2;
  return ((h & 0xFFFF) ^ (h >> 16)) & (kBuckets - 1);
}

void LitTextureCache::unlinkRecency(int32_t e) {
  Entry& x = entries_[size_t(e)];
  entries_[size_t(x.older)].newer = x.newer;
  entries_[size_t(x.newer)].older = x.older;
}

void LitTextureCache::makeNewest(int32_t e) {
  unlinkRecency(e);
  Entry& x = entries_[size_t(e)];
  Entry& end = entries_[size_t(kNewest)];
  x.older = end.older;
  x.newer = kNewest;
  entries_[size_t(end.older)].newer = e;
  end.older = e;
}

void LitTextureCache::unfile(int32_t e) {
  Entry& x = entries_[size_t(e)];
  if (!x.filed) return;
  for (int32_t* link = &buckets_[size_t(bucketOf(x.key1, x.key2))]; *link >= 0;
       link = &entries_[size_t(*link)].hashNext)
    if (*link == e) {
      *link = x.hashNext;
      break;
    }
  x.filed = false;
  x.hashNext = -1;
}

// Each light map goes back to the allocator once: the entry forgets it.
void LitTextureCache::releaseMap(Entry& e) {
  if (e.map) allocator_.release(e.map);
  e.map = nullptr;
}

// Takes the least recently used entry, files it under its keys and makes
// it current, with an invalid block.
int32_t LitTextureCache::takeEntry(int32_t key1, int32_t key2, int32_t lightShift, LightMap* map) {
  const int32_t e = entries_[size_t(kOldest)].newer;
  Entry& x = entries_[size_t(e)];
  releaseMap(x);
  unfile(e);
  makeNewest(e);
  x.key1 = key1, x.key2 = key2;
  x.lightShift = std::clamp(lightShift, 0, 15);
  x.map = map;
  x.generation = generation_ - 2;
  x.rebuild = true;
  x.fixedSize = false;
  x.generator = nullptr;
  x.generatedPaletteId = -1;
  x.source = nullptr;
  x.detail = 0;
  x.offsetX = x.offsetY = 0;
  const int32_t b = bucketOf(key1, key2);
  x.hashNext = buckets_[size_t(b)];
  buckets_[size_t(b)] = e;
  x.filed = true;
  current_ = e;
  return e;
}

void LitTextureCache::createLitTexture(int32_t fullWidth, int32_t key1, int32_t key2,
                                       int32_t fullHeight, int32_t offsetX, int32_t offsetY,
                                       int32_t lightShift, LightMap* map, const LitSource* source,
                                       int32_t detail) {
  Entry& x = entries_[size_t(takeEntry(key1, key2, lightShift, map))];
  x.fullWidth = fullWidth, x.fullHeight = fullHeight;
  x.offsetX = offsetX, x.offsetY = offsetY;
  x.source = source;
  x.detail = std::clamp(detail, 0, source ? std::max(source->levels - 1, 0) : 0);
  const bool fast = source && map && fullWidth == source->width && fullHeight == source->height &&
                    offsetX == 0 && offsetY == 0 && map->originX == 0 && map->originY == 0 &&
                    ((map->columns - 1) << x.lightShift) == fullWidth &&
                    ((map->rows - 1) << x.lightShift) == fullHeight;
  x.build = fast ? Build::kFast : Build::kGeneral;
}

void LitTextureCache::createGeneratedTexture(GFXTextureGenerator generator, int32_t key1,
                                             int32_t key2, int32_t width, int32_t,
                                             int32_t lightShift, LightMap* map) {
  Entry& x = entries_[size_t(takeEntry(key1, key2, lightShift, map))];
  x.fixedSize = true;
  x.generator = generator;
  x.build = Build::kGenerated;
  x.width = x.height = width;
  x.fullWidth = x.fullHeight = width;
}

bool LitTextureCache::findLitTexture(int32_t key1, int32_t key2) {
  for (int32_t e = buckets_[size_t(bucketOf(key1, key2))]; e >= 0;
       e = entries_[size_t(e)].hashNext) {
    if (entries_[size_t(e)].key1 == key1 && entries_[size_t(e)].key2 == key2) {
      makeNewest(e);
      current_ = e;
      return true;
    }
  }
  current_ = -1;
  return false;
}

LightMap* LitTextureCache::getLightMap() const {
  return current_ >= 0 ? entries_[size_t(current_)].map : nullptr;
}

void LitTextureCache::setLightMap(int32_t lightShift, LightMap* map) {
  if (current_ < 0) return;
  Entry& x = entries_[size_t(current_)];
  if (x.map != map) releaseMap(x);
  x.map = map;
  x.lightShift = std::clamp(lightShift, 0, 15);
  x.rebuild = true;
  if (x.lightShift < x.detail) {
    x.detail = x.lightShift;
    x.generation = generation_ - 2;
  }
}

void LitTextureCache::setLitTextureSource(const LitSource* source) {
  if (current_ < 0) return;
  entries_[size_t(current_)].source = source;
  entries_[size_t(current_)].rebuild = true;
}

void LitTextureCache::setLitTextureDetail(int32_t level) {
  if (current_ < 0) return;
  Entry& x = entries_[size_t(current_)];
  level = std::max(std::min(level, x.lightShift), 0);
  if (level == x.detail) return;
  x.generation = generation_ - 2;
  x.detail = x.source && x.source->levels <= level ? std::max(x.source->levels - 1, 0) : level;
}

void LitTextureCache::setLitTextureSize(int32_t size) {
  if (current_ < 0) return;
  Entry& x = entries_[size_t(current_)];
  if (size == x.width) return;
  x.width = x.height = size;
  x.generation = generation_ - 2;
}

void LitTextureCache::flush() {
  std::fill(buckets_.begin(), buckets_.end(), -1);
  for (Entry& x : entries_) {
    releaseMap(x);
    x.filed = false;
    x.hashNext = -1;
  }
  current_ = -1;
}

void LitTextureCache::setNoise(float level) {
  UTRandom random(UTRandom::kDefaultSeed);
  for (int32_t& n : noise_) {
    const double r = random.next() / 4294967296.0;
    n = r <= 1.0 / 3.0 ? 0 : r <= 2.0 / 3.0 ? int32_t(4096 * level) : int32_t(-4096 * level);
  }
}

int32_t LitTextureCache::noiseStart(int32_t phase) const {
  const int32_t start = (phase & 2047) + 1;
  return start >= kNoiseValues ? 0 : start;
}

bool LitTextureCache::select(const PaletteView& palette, TextureView& texture) {
  if (current_ < 0) return false;
  Entry& x = entries_[size_t(current_)];
  const bool generated = x.build == Build::kGenerated;
  if (!x.map || (generated ? !x.generator : !x.source)) return false;
  if (x.fixedSize ? x.width <= 0 : (x.fullWidth <= 0 || x.fullHeight <= 0)) return false;
  const bool valid = x.block >= 0 && (x.generation == generation_ ||
                                      (x.generation == generation_ - 1 && x.block >= cursor_));
  if (!valid) {
    if (!x.fixedSize) {
      x.detail = std::min(x.detail, x.lightShift);
      x.width = std::max(x.fullWidth >> x.detail, 1);
      x.height = std::max(x.fullHeight >> x.detail, 1);
    }
    if (int64_t(x.width) * x.height > kPoolBytes) return false;
    const int32_t bytes = x.width * x.height;
    cursor_ = (cursor_ + 3) & ~3;
    if (cursor_ + bytes > kPoolBytes) {
      cursor_ = 0;
      ++generation_;
    }
    x.block = cursor_;
    cursor_ += bytes;
    x.generation = generation_;
    x.rebuild = true;
  }
  if (x.rebuild) {
    ++built_;
    if (generated)
      buildGenerated(x, palette);
    else
      build(x, palette);
    x.rebuild = false;
  }
  texture.pixels = pool_ + x.block;
  texture.stride = x.width;
  texture.height = x.height;
  texture.paletteId = generated ? x.generatedPaletteId : x.source->paletteId;
  return true;
}

void LitTextureCache::build(Entry& x, const PaletteView& palette) {
  const PaletteTables* record = palette.find(x.source->paletteId);
  if (!record || !record->shade) return;
  const LitSource& src = *x.source;
  const int32_t d = std::min(x.detail, src.levels - 1);
  const uint8_t* pixels = src.pixels[d];
  if (!pixels) return;
  light(x, record->shade, palette.shadeShift, pixels, std::max(src.width >> d, 1),
        std::max(src.height >> d, 1), std::max(src.stride >> d, 1), d, noiseStart(src.id), true);
}

// The generator draws into a bitmap over the block; the block is then lit
// in place by the fast build with the palette record the generator chose.
void LitTextureCache::buildGenerated(Entry& x, const PaletteView& palette) {
  uint8_t* block = pool_ + x.block;
  int32_t paletteId = -1;
  {
    GFXBitmap target;  // its palette and any pixels it came to own go with it
    target.width = target.height = target.stride = x.width;
    target.imageSize = uint32_t(x.width) * uint32_t(x.width);
    target.pixels = target.levelPixels[0] = block;
    target.detailCount = 1;
    x.generator(&target, uint32_t(x.key1), uint32_t(x.key2));
    paletteId = target.paletteIndex;
  }
  x.generatedPaletteId = paletteId;
  const PaletteTables* record = palette.find(paletteId);
  if (!record || !record->shade) return;
  light(x, record->shade, palette.shadeShift, block, x.width, x.height, x.width, 0,
        noiseStart(x.key1), false);
}

void LitTextureCache::light(Entry& x, const uint8_t* T, int32_t s, const uint8_t* pixels, int32_t w,
                            int32_t h, int32_t rowLength, int32_t d, int32_t index, bool wrap) {
  const LightMap& map = *x.map;
  const bool fast = x.build != Build::kGeneral;
  const int32_t c = std::max(x.lightShift - d, 0);
  const int32_t xo = fast ? 0 : x.offsetX >> d, yo = fast ? 0 : x.offsetY >> d;
  const int32_t ox = fast ? 0 : d > 0 ? (map.originX + (1 << (d - 1))) >> d : map.originX;
  const int32_t oy = fast ? 0 : d > 0 ? (map.originY + (1 << (d - 1))) >> d : map.originY;
  // The fast build expects a square grid; a map with fewer rows than
  // columns is never read past its last row.
  const int32_t rows = fast ? std::min(map.columns, map.rows) : map.rows;
  const int32_t maxValue = fast ? 65535 : 61440;
  uint8_t* block = pool_ + x.block;
  auto level = [&](int32_t i, int32_t j) {
    const int32_t cell = map.cells[j * map.columns + i];
    return fast ? ((cell >> 12) & 15) * 0x1111 : cell & 0xF000;
  };
  auto step = [&](int32_t diff) {
    int32_t r = diff >> c;
    if (fast && r < 0) ++r;
    return r;
  };
  const int32_t side = 1 << c;
  for (int32_t j = 0; j + 1 < rows; ++j) {
    for (int32_t i = 0; i + 1 < map.columns; ++i) {
      const int32_t l00 = level(i, j), l01 = level(i + 1, j), l10 = level(i, j + 1),
                    l11 = level(i + 1, j + 1);
      const int32_t px = (i << c) - ox, py = (j << c) - oy;
      int32_t left = l00, right = l01;
      const int32_t leftStep = step(l10 - l00), rightStep = step(l11 - l01);
      for (int32_t ty = py; ty < py + side; ++ty, left += leftStep, right += rightStep) {
        if (ty < 0 || ty >= x.height) continue;
        int32_t value = left;
        const int32_t along = step(right - left);
        for (int32_t tx = px; tx < px + side; ++tx, value += along) {
          if (tx < 0 || tx >= x.width) continue;
          const int32_t v = std::clamp(value + noise_[index], 0, maxValue);
          if (++index == kNoiseValues) index = 0;
          const uint8_t texel =
              wrap ? pixels[((ty + yo) & (h - 1)) * rowLength + ((tx + xo) & (w - 1))]
                   : pixels[ty * rowLength + tx];
          block[ty * x.width + tx] = T[((v >> (8 - s)) & ~255) + texel];
        }
      }
    }
  }
}

bool softwareDeviceCommand(int32_t argc, const char* const* argv) {
  if (argc < 1 || !argv || !argv[0]) return false;
  const std::string_view command = argv[0];
  if (command == "flushCache") {
    litTextureCache().flush();
    return true;
  }
  if (command == "enableCacheNoise") {
    float level = 0.5f;
    if (argc > 1 && argv[1]) {
      const std::string_view text = argv[1];
      float parsed = 0.0f;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
      if (error == std::errc() && end != text.data() && std::isfinite(parsed)) level = parsed;
    }
    litTextureCache().setNoise(level);
    return true;
  }
  if (command == "disableCacheNoise") {
    litTextureCache().setNoise(0.0f);
    return true;
  }
  return false;
}

}  // namespace soft
