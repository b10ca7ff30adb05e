#pragma once
// The terrain's colour ramp: one colour per 6.3 world units of height, from
// the sea's blue through greens and browns, drawn from a seeded generator.
// Grid vertices take their colour from it when the terrain is shaded per
// vertex.

#include <cstdint>

class UTRandom;

struct RampColour {
  uint32_t packed = 0;                          // red, green, blue, 0x80 from the low byte up
  float red = 0.0f, green = 0.0f, blue = 0.0f;  // 0 to 255
};

inline constexpr int kRampEntries = 257;

void buildColourRamp(UTRandom& random, RampColour ramp[kRampEntries]);
