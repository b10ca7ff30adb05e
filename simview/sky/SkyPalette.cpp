#include "simview/sky/SkyPalette.h"

#include <algorithm>
#include <cmath>

#include "gfx/GFXPalette.h"

namespace skypalette {

namespace {

struct Level {
  int red, green, blue;
  float hazeRed, hazeGreen, hazeBlue;
};

constexpr Level kLevels[5] = {
    {75, 100, 170, 1.3f, 1.3f, 1.3f}, {65, 90, 160, 1.2f, 1.2f, 1.2f},
    {80, 20, 20, 2.5f, 1.0f, 1.0f},   {25, 0, 0, 3.0f, 1.0f, 1.0f},
    {5, 0, 0, 4.0f, 1.2f, 1.2f},
};

int lit(int channel, float factor) { return std::min(255, int(float(channel) * factor)); }

}  // namespace

int bandOfHour(int hour) {
  int n = (((hour % 24) + 24) % 24) / 3;
  return n >= 4 ? 8 - n : n;
}

int levelOfHour(int hour) { return std::min(4, int(std::fabs(float(hour - 12)) * 0.37037f)); }

void buildHourColours(const GFXPalette& palette, HourColours& out) {
  const uint32_t haze = palette.hazeColourIndex & 0xff;
  const GFXPaletteEntry& hazeColour = palette.records[0].colours[haze];
  for (int h = 0; h < 24; ++h) {
    const Level& l = kLevels[levelOfHour(h)];
    out.sky[h] = uint32_t(palette.findClosest(l.red, l.green, l.blue));
    out.haze[h] = haze;
    out.litHaze[h] = uint32_t(palette.findClosest(lit(hazeColour.red, l.hazeRed),
                                                  lit(hazeColour.green, l.hazeGreen),
                                                  lit(hazeColour.blue, l.hazeBlue)));
  }
}

}  // namespace skypalette
