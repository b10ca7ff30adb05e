#pragma once
// The sky's bitmaps of the sun and the moon: round discs in the game's
// palette on transparent colour 0, the moon lit by its phase (0 new, 4
// full), paler by day than by night. Beside them the sun's lens-flare ring,
// the cloud layers' broken texture, and the two bitmaps of the weapons'
// effects drawn the same way: the blast ring and the tracer's flame.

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
std::unique_ptr<GFXBitmap> sunRingBitmap();
std::unique_ptr<GFXBitmap> cloudBitmap();
std::unique_ptr<GFXBitmap> blastRingBitmap();
std::unique_ptr<GFXBitmap> tracerFlameBitmap();

}  // namespace skybmp
