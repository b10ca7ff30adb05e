#include "tools/skybmp/SkyBitmaps.h"

#include <algorithm>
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
// The flare ring's pale gold, the clouds' white and grey, the blast's fire.
constexpr uint8_t kFlare = 221, kCloudLight = 175, kCloudShade = 60, kBlast = 212;
constexpr int32_t kCloudSize = 64, kFlameWidth = 8, kFlameLength = 32;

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

std::unique_ptr<GFXBitmap> sunRingBitmap() {
  return disc([](float u, float v) { return u * u + v * v > 0.8f ? kFlare : kTransparent; });
}

std::unique_ptr<GFXBitmap> blastRingBitmap() {
  return disc([](float u, float v) { return u * u + v * v > 0.6f ? kBlast : kTransparent; });
}

// Broken cloud: a few overlapping soft lumps that wrap at the edges, so that
// the texture tiles; light where they are thick, grey at their rims, open
// sky between them.
std::unique_ptr<GFXBitmap> cloudBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kCloudSize, kCloudSize, 8));
  if (!bitmap) return nullptr;
  struct Lump {
    float x, y, r;
  };
  static const Lump kLumps[] = {{10, 12, 11}, {30, 20, 14}, {50, 8, 9},  {44, 40, 13},
                                {16, 46, 12}, {58, 56, 8},  {28, 58, 7}, {6, 30, 6}};
  for (int32_t y = 0; y < kCloudSize; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kCloudSize; ++x) {
      float thickness = 0;
      for (const Lump& l : kLumps) {
        float dx = std::fabs(float(x) - l.x), dy = std::fabs(float(y) - l.y);
        dx = std::min(dx, float(kCloudSize) - dx);
        dy = std::min(dy, float(kCloudSize) - dy);
        thickness = std::max(thickness, 1.0f - (dx * dx + dy * dy) / (l.r * l.r));
      }
      row[x] = thickness <= 0 ? kTransparent : thickness > 0.3f ? kCloudLight : kCloudShade;
    }
  }
  return bitmap;
}

// The tracer's flame along its length: the hot core down the middle, the
// fire's colour at its sides.
std::unique_ptr<GFXBitmap> tracerFlameBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kFlameWidth, kFlameLength, 8));
  if (!bitmap) return nullptr;
  for (int32_t y = 0; y < kFlameLength; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kFlameWidth; ++x)
      row[x] = (x == 0 || x == kFlameWidth - 1) ? kBlast : kSunCore;
  }
  return bitmap;
}

}  // namespace skybmp
