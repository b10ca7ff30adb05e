#pragma once
// The sky's colours by the hour: the palette band of an hour (five
// palettes, one for each three hours from noon outwards), and the sky, haze
// and lit haze colours of each hour in a palette.

#include <cstdint>

class GFXPalette;

namespace skypalette {

// 0 for hours 0-2 and 21-23 ... 4 for hours 12-14.
int bandOfHour(int hour);
// The brightness level of an hour: 0 at noon to 4 at night.
int levelOfHour(int hour);

struct HourColours {
  uint32_t sky[24];
  uint32_t haze[24];
  uint32_t litHaze[24];
};

// The colours of every hour in a palette (its haze index for the haze). A
// lit haze channel stops at 255.
void buildHourColours(const GFXPalette& palette, HourColours& out);

}  // namespace skypalette
