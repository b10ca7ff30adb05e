#include "toolbox/fonts/TBFontColourCache.h"

#include <memory>

#include "toolbox/palette/TBPalette.h"

namespace {

// The entries a blended colour may take: the system colours stay out.
constexpr int kFirstFree = 10, kFreeCount = 227;
constexpr int kEntries = 32768;

struct Entry {
  bool valid = false;
  uint8_t index = 0;
};

std::unique_ptr<Entry[]> gEntries;
TBPalette gFollowed;

bool sameColour(const TBPaletteEntry& a, const TBPaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

void TBFontColourCache::Follow(const TBPalette& palette) {
  if (gEntries == nullptr) gEntries.reset(new (std::nothrow) Entry[kEntries]);
  if (palette.Equals(gFollowed)) return;
  if (gEntries != nullptr)
    for (int i = 0; i < kEntries; ++i) {
      Entry& e = gEntries[size_t(i)];
      if (e.valid && !sameColour(palette.entries[e.index], gFollowed.entries[e.index]))
        e.valid = false;
    }
  gFollowed.Copy(palette);
}

uint8_t TBFontColourCache::Lookup(const TBPalette& palette, uint16_t rgb555) {
  auto nearest = [&] {
    return uint8_t(palette.FindNearest(uint8_t(((rgb555 >> 10) & 31) << 3),
                                       uint8_t(((rgb555 >> 5) & 31) << 3),
                                       uint8_t((rgb555 & 31) << 3), kFirstFree, kFreeCount));
  };
  if (gEntries == nullptr) return nearest();
  Entry& e = gEntries[rgb555 & (kEntries - 1)];
  if (!e.valid) {
    e.index = nearest();
    e.valid = true;
  }
  return e.index;
}

void TBFontColourCache::Free() {
  gEntries.reset();
  gFollowed = TBPalette();
}
