#include "terrain/render/ColourRamp.h"

#include <algorithm>
#include <cmath>

#include "Core/code/UTRandom.h"

namespace {

uint32_t pack(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16 | 0x80u << 24;
}

// Hue turned by 0.9 of a full turn, saturation x 1.2 (at most 1), value x 1.4
// with the factor cut so that no channel passes 255.
void adjust(RampColour& c) {
  float r = float(c.packed & 0xFF), g = float((c.packed >> 8) & 0xFF),
        b = float((c.packed >> 16) & 0xFF);
  const float maximum = std::max({r, g, b}), minimum = std::min({r, g, b});
  const float value = maximum, chroma = maximum - minimum;
  float saturation = maximum > 0 ? chroma / maximum : 0.0f;
  float hue = 0.0f;  // in turns
  if (chroma > 0) {
    if (maximum == r)
      hue = std::fmod((g - b) / chroma, 6.0f) / 6.0f;
    else if (maximum == g)
      hue = ((b - r) / chroma + 2.0f) / 6.0f;
    else
      hue = ((r - g) / chroma + 4.0f) / 6.0f;
  }
  hue = std::round((hue + 0.9f) * 65535.0f) / 65535.0f;
  hue -= std::floor(hue);
  saturation = std::min(saturation * 1.2f, 1.0f);
  const float c2 = value * saturation, h6 = hue * 6.0f;
  const float x = c2 * (1.0f - std::fabs(std::fmod(h6, 2.0f) - 1.0f)), m = value - c2;
  float rgb[3];
  switch (int(h6) % 6) {
    case 0: rgb[0] = c2, rgb[1] = x, rgb[2] = 0; break;
    case 1: rgb[0] = x, rgb[1] = c2, rgb[2] = 0; break;
    case 2: rgb[0] = 0, rgb[1] = c2, rgb[2] = x; break;
    case 3: rgb[0] = 0, rgb[1] = x, rgb[2] = c2; break;
    case 4: rgb[0] = x, rgb[1] = 0, rgb[2] = c2; break;
    default: rgb[0] = c2, rgb[1] = 0, rgb[2] = x; break;
  }
  for (float& v : rgb) v += m;
  float factor = 1.4f;
  const float largest = std::max({rgb[0], rgb[1], rgb[2]});
  if (largest * factor > 255.0f) factor = largest > 0 ? 255.0f / largest : 1.0f;
  c.red = std::min(rgb[0] * factor, 255.0f), c.green = std::min(rgb[1] * factor, 255.0f),
  c.blue = std::min(rgb[2] * factor, 255.0f);
}

}  // namespace

void buildColourRamp(UTRandom& random, RampColour ramp[kRampEntries]) {
  for (int i = 2; i < kRampEntries - 1; ++i) {
    const uint32_t r8 = random.next() & 0xFF;
    const double t = r8 / 256.0 + 5.3 * i;
    const uint32_t a = uint32_t(120 + t / 2);
    const uint32_t whole = uint32_t(t);
    uint32_t red = (((random.next() & 15) + a) * 9216) >> 16;
    const uint32_t blue = (((random.next() & 15) + a) * 36) >> 8;
    red |= whole >> 8;  // the height bits above the green byte
    ramp[i].packed = pack(red, whole & 0xFF, blue);
  }
  const uint32_t grey = 0x2D + (random.next() & 7);
  ramp[0].packed = pack(grey, grey, 0x87 + (random.next() & 15));
  const uint32_t shoreRed = ((random.next() & 15) + 143) * 9 / 64;
  const uint32_t shoreBlue = ((random.next() & 15) + 143) * 9 / 64;
  ramp[1].packed = pack(shoreRed, 0x40, shoreBlue);
  ramp[kRampEntries - 1].packed = 0;
  for (int i = 0; i < kRampEntries; ++i) adjust(ramp[i]);
}
