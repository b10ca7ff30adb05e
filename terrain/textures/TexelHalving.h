#pragma once
// Making a texture's next smaller level from the one before: by the colour
// nearest the mean of each 2 x 2 block in the texture's palette, or (where
// the colours are not at hand) by every second texel.

#include <cstdint>
#include <memory>
#include <unordered_map>

class GFXPalette;

namespace terrain {

// The palette index nearest a colour, remembered per colour.
class ClosestColour {
 public:
  // table: 256 entries of blue, green, red, unused (a bitmap's colour table).
  explicit ClosestColour(const uint8_t* colourTable);
  ~ClosestColour();
  uint8_t find(int red, int green, int blue);
  // The colour of an index (red, green, blue).
  const uint8_t* colour(uint8_t index) const { return rgb_ + 3 * index; }

 private:
  std::unique_ptr<GFXPalette> palette_;
  uint8_t rgb_[3 * 256];
  std::unordered_map<uint32_t, uint8_t> cache_;
};

// w x h texels into (w / 2) x (h / 2); both sides at least 2.
void halveByMean(const uint8_t* src, int w, int h, uint8_t* dst, ClosestColour& colours);
void halveBySampling(const uint8_t* src, int w, int h, uint8_t* dst);

}  // namespace terrain
