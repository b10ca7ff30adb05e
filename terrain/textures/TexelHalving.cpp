#include "terrain/textures/TexelHalving.h"

#include "gfx/GFXPalette.h"

namespace terrain {

ClosestColour::ClosestColour(const uint8_t* colourTable)
    : palette_(GFXPalette::createFromRGBQuads(colourTable)) {
  for (int k = 0; k < 256; ++k) {
    rgb_[3 * k] = colourTable[4 * k + 2];
    rgb_[3 * k + 1] = colourTable[4 * k + 1];
    rgb_[3 * k + 2] = colourTable[4 * k];
  }
}

ClosestColour::~ClosestColour() = default;

uint8_t ClosestColour::find(int red, int green, int blue) {
  const uint32_t key = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  const uint8_t index = uint8_t(palette_->findClosest(red, green, blue));
  cache_.emplace(key, index);
  return index;
}

void halveByMean(const uint8_t* src, int w, int h, uint8_t* dst, ClosestColour& colours) {
  const int hw = w / 2, hh = h / 2;
  for (int r = 0; r < hh; ++r)
    for (int c = 0; c < hw; ++c) {
      const uint8_t* a = src + size_t(2 * r) * size_t(w) + size_t(2 * c);
      const uint8_t texels[4] = {a[0], a[1], a[w], a[w + 1]};
      uint8_t& out = dst[size_t(r) * size_t(hw) + size_t(c)];
      if (texels[0] == texels[1] && texels[0] == texels[2] && texels[0] == texels[3]) {
        out = texels[0];  // an even patch keeps its colour
        continue;
      }
      int sum[3] = {0, 0, 0};
      for (uint8_t t : texels)
        for (int k = 0; k < 3; ++k) sum[k] += colours.colour(t)[k];
      out = colours.find((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4);
    }
}

void halveBySampling(const uint8_t* src, int w, int h, uint8_t* dst) {
  const int hw = w / 2, hh = h / 2;
  for (int r = 0; r < hh; ++r)
    for (int c = 0; c < hw; ++c)
      dst[size_t(r) * size_t(hw) + size_t(c)] = src[size_t(2 * r) * size_t(w) + size_t(2 * c)];
}

}  // namespace terrain
