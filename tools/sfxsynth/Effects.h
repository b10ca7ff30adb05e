#pragma once
// The other sounds of the flight and the menus: wind, servos, sirens,
// vehicles, hits on metal and the interface's clicks and chimes.

#include <cstdint>

#include "tools/sfxsynth/Dsp.h"

namespace sfx {

// Air rushing past, in gusts; a loop.
Samples wind(double seconds, double centreHz, uint32_t seed);
// An electric motor running up, on and down (flaps, gear).
Samples servo(double seconds, double hz, uint32_t seed);
// A hand-cranked siren rising and falling; a loop.
Samples siren(double seconds, double lowHz, double highHz);
// A rocket's ignition and the rush of its motor going away.
Samples rocket(double seconds, uint32_t seed);
// A falling bomb's whistle; a loop.
Samples whistle(double seconds, double hz, uint32_t seed);
// Wheels or tracks rolling over rough ground; a loop.
Samples rolling(double seconds, double bumpsPerSecond, double rumbleHz, uint32_t seed);
// Rounds striking metal: a sharp crack and the ring of the struck skin.
Samples strike(double seconds, double ringHz, double hardness, uint32_t seed);
// A tone with a few partials and its own decay: clicks, ticks and chimes.
Samples chime(double seconds, double hz, double decaySeconds, double second, double third);
// A short click of filtered noise.
Samples click(double seconds, double hz, double decaySeconds, uint32_t seed);
// A swish of noise whose band sweeps from one pitch to another.
Samples swish(double seconds, double fromHz, double toHz, uint32_t seed);

}  // namespace sfx
