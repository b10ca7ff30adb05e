#pragma once
// The effects' puffs of smoke, fire, dust and spray: a round cloud on colour 0
// (left out by every renderer) whose pixels thin out towards its rim in an
// ordered dither, so that a puff shows no hard edge and the scene shows
// through its outer part; lighter on its upper side, darker below, as a lit
// ball of smoke. The effect shapes (data/shapes/world.txt) stand three of
// them crossed in each puff.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GFXBitmap;

namespace skybmp {

constexpr int32_t kPuffSize = 128;

struct Puff {
  const char* file;
  uint8_t dark, light;  // the shading's colours: a run of the palette from dark to light
  float density;        // the share of pixels drawn at the middle
  bool glows = false;   // fire: hottest (lightest) in the middle instead of lit from above
};

const std::vector<Puff>& puffs();

// The share of a puff's pixels drawn at a distance from its middle (0 to 1 of its radius).
float puffDensity(const Puff& puff, float radius);

std::unique_ptr<GFXBitmap> puffBitmap(const Puff& puff);

}  // namespace skybmp
