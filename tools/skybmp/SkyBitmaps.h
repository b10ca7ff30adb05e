#pragma once
// The sky's bitmaps of the sun and the moon: round discs in the game's
// palette on transparent colour 0, the moon lit by its phase (0 new, 4
// full), paler by day than by night.

#include <cstdint>
#include <memory>

class GFXBitmap;

namespace skybmp {

constexpr int32_t kDiscSize = 32;
constexpr int kMoonPhases = 8;

// Whether the point (u, v) of the unit disc (u east, v up) is lit at the phase.
bool moonLit(int phase, float u, float v);

std::unique_ptr<GFXBitmap> sunBitmap();
std::unique_ptr<GFXBitmap> moonBitmap(int phase, bool night);

}  // namespace skybmp
