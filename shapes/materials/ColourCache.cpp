#include "Core/code/Vector.h"
#include "gfx/GFXPalette.h"
#include "shapes/materials/MaterialList.h"

namespace QZ::colourCache {

namespace {

struct Entry {
  uint32_t rgb;
  uint32_t index;
};

struct Cache {
  Vector<Entry> entries;
  uint32_t stamp = 0;
  int32_t cursor = -1;  // the entry replaced next once the cache is full
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

uint32_t lookup(uint32_t rgb, const GFXPalette& palette) {
  Cache& c = cache();
  if (c.stamp != palette.changeStamp || c.cursor == -1) {
    c.entries.setSize(0);
    c.cursor = 0;
    c.stamp = palette.changeStamp;
  }
  for (std::ptrdiff_t i = 0; i < c.entries.count(); ++i) {
    const Entry& e = *c.entries.at(i);
    if (e.rgb != rgb) continue;
    if (i == c.cursor) c.cursor = (c.cursor + 1) % kSize;
    return e.index;
  }
  const uint32_t index = uint32_t(
      palette.findClosest(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)));
  if (c.entries.count() < kSize) {
    c.entries.push_back({rgb, index});
  } else {
    *c.entries.at(c.cursor) = {rgb, index};
  }
  c.cursor = (c.cursor + 1) % kSize;
  return index;
}

int32_t entryCount() { return int32_t(cache().entries.count()); }

void reset() {
  cache().entries.setSize(0);
  cache().cursor = -1;
}

}  // namespace QZ::colourCache
