#include "tools/skybmp/SkyBitmaps.h"

#include <cmath>

#include "gfx/GFXBitmap.h"

namespace skybmp {
namespace {

constexpr uint8_t kTransparent = 0;
// Colours of the default palette: the sun's warm white and its rim, the
// moon's pale face by night and its grey by day, and its dark side.
constexpr uint8_t kSunCore = 222, kSunRim = 221;
constexpr uint8_t kMoonNight = 175, kMoonDay = 60, kMoonDark = 13;
constexpr float kTwoPi = 6.2831853f;

// Paints the disc: `colour` answers the pixel's colour from its place.
template <typename Colour>
std::unique_ptr<GFXBitmap> disc(Colour colour) {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kDiscSize, kDiscSize, 8));
  if (!bitmap) return nullptr;
  const float r = kDiscSize * 0.5f;
  for (int32_t y = 0; y < kDiscSize; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kDiscSize; ++x) {
      const float u = (float(x) + 0.5f - r) / r, v = (r - float(y) - 0.5f) / r;
      row[x] = u * u + v * v > 1.0f ? kTransparent : colour(u, v);
    }
  }
  return bitmap;
}

}  // namespace

bool moonLit(int phase, float u, float v) {
  const float w = std::sqrt(std::max(0.0f, 1.0f - v * v));
  const float edge = w * std::cos(kTwoPi * float(phase % kMoonPhases) / kMoonPhases);
  // Waxing the right side fills first, waning the right side darkens first.
  return phase % kMoonPhases <= 4 ? u > edge : u < -edge;
}

std::unique_ptr<GFXBitmap> sunBitmap() {
  return disc([](float u, float v) { return u * u + v * v > 0.7f ? kSunRim : kSunCore; });
}

std::unique_ptr<GFXBitmap> moonBitmap(int phase, bool night) {
  const uint8_t face = night ? kMoonNight : kMoonDay;
  return disc([=](float u, float v) { return moonLit(phase, u, v) ? face : kMoonDark; });
}

}  // namespace skybmp
