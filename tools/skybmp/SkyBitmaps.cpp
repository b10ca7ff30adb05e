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
constexpr uint8_t kFlare = 221, kCloudTop = 60, kCloudRim = 50, kBlast = 212;
constexpr int32_t kCloudSize = 128, kFlameWidth = 8, kFlameLength = 32;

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

// Broken cumulus: a sum of wrapped value noise at four scales (so that the
// texture tiles) thresholded into heaps with ragged edges; white on top of
// the thick parts, greys towards the thin rims, open sky between the heaps.
namespace {

float latticeValue(int32_t x, int32_t y, int32_t period) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(period) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float smoothNoise(float x, float y, int32_t period) {
  const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = latticeValue(x0, y0, period) * (1 - sx) + latticeValue(x0 + 1, y0, period) * sx;
  const float bottom =
      latticeValue(x0, y0 + 1, period) * (1 - sx) + latticeValue(x0 + 1, y0 + 1, period) * sx;
  return top * (1 - sy) + bottom * sy;
}

float cloudThickness(int32_t x, int32_t y) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int32_t period = 4; period <= 32; period *= 2, amplitude *= 0.5f) {
    const float scale = float(period) / float(kCloudSize);
    sum += amplitude * smoothNoise(float(x) * scale, float(y) * scale, period);
    weight += amplitude;
  }
  return sum / weight;
}

}  // namespace

std::unique_ptr<GFXBitmap> cloudBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kCloudSize, kCloudSize, 8));
  if (!bitmap) return nullptr;
  constexpr float kClearBelow = 0.52f;  // about half the sky stays open
  for (int32_t y = 0; y < kCloudSize; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kCloudSize; ++x) {
      const float t = (cloudThickness(x, y) - kClearBelow) / (1.0f - kClearBelow);
      if (t <= 0) {
        row[x] = kTransparent;
        continue;
      }
      // Thin rims grey, the heaps' bodies light, their tops white.
      const float lit = std::clamp(t * 3.0f, 0.0f, 1.0f);
      row[x] = uint8_t(kCloudRim + std::lround(lit * float(kCloudTop - kCloudRim)));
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
