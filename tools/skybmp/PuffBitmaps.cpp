#include "tools/skybmp/PuffBitmaps.h"

#include <algorithm>
#include <cmath>

#include "gfx/GFXBitmap.h"

namespace skybmp {
namespace {

constexpr uint8_t kTransparent = 0;
// The inner part keeps the puff's density; it thins out over the outer part.
constexpr float kSolidRadius = 0.35f;

// An 8 x 8 ordered dither's thresholds, 0 to 63.
int bayer(int x, int y) {
  int v = 0;
  for (int bit = 0; bit < 3; ++bit) {
    const int a = (x >> bit) & 1, b = (y >> bit) & 1;
    v |= ((a ^ b) << (5 - 2 * bit)) | (b << (4 - 2 * bit));
  }
  return v;
}

}  // namespace

const std::vector<Puff>& puffs() {
  // Runs of the default palette: the greys (29 to 60), the fire and tracers'
  // red to yellow (208 to 222), the earth browns (125 to 156), the sea's
  // light blues (192 to 207).
  static const std::vector<Puff> table = {
      {"puffLight.bmp", 44, 58, 0.8f},  // light smoke
      {"puffDark.bmp", 29, 40, 0.9f},   // black smoke
      {"puffFire.bmp", 208, 222, 0.95f, true},
      {"puffFlash.bmp", 209, 222, 1.0f, true},  // an explosion's fireball
      {"puffDirt.bmp", 128, 145, 0.9f},
      {"puffSpray.bmp", 196, 207, 0.75f},
  };
  return table;
}

float puffDensity(const Puff& puff, float radius) {
  if (radius >= 1.0f) return 0.0f;
  if (radius <= kSolidRadius) return puff.density;
  const float t = (radius - kSolidRadius) / (1.0f - kSolidRadius);
  return puff.density * (1.0f - t) * (1.0f - t);
}

std::unique_ptr<GFXBitmap> puffBitmap(const Puff& puff) {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kPuffSize, kPuffSize, 8));
  if (!bitmap) return nullptr;
  const float r = kPuffSize * 0.5f;
  for (int32_t y = 0; y < kPuffSize; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kPuffSize; ++x) {
      const float u = (float(x) + 0.5f - r) / r, v = (float(y) + 0.5f - r) / r;
      // A few lumps on the rim, so that the puff is not a perfect disc.
      const float angle = std::atan2(v, u);
      const float lumpy =
          1.0f + 0.12f * std::sin(5.0f * angle) + 0.06f * std::sin(11.0f * angle + 1);
      const float d = std::sqrt(u * u + v * v) / lumpy;
      const float density = puffDensity(puff, d);
      if (float(bayer(x, y)) + 0.5f >= density * 64.0f) {
        row[x] = kTransparent;
        continue;
      }
      // Lit from above (the bitmap's first row is the puff's foot): light
      // towards the top, dark towards the foot and the rim.
      const float lit = puff.glows ? std::clamp(1.1f - d, 0.0f, 1.0f)
                                   : std::clamp(0.55f + 0.45f * v - 0.35f * d, 0.0f, 1.0f);
      row[x] = uint8_t(puff.dark + std::lround(lit * float(puff.light - puff.dark)));
    }
  }
  return bitmap;
}

}  // namespace skybmp
