#pragma once
// Guns and explosions: a gun's report is a muzzle crack, the boom of its
// calibre and the clatter of its action, one a round at its rate of fire;
// an explosion is a sharp crack, a boom and a long rumble with debris.

#include <cstdint>

#include "tools/sfxsynth/Dsp.h"

namespace sfx {

struct GunSpec {
  int rounds = 12;        // in the loop
  double perSecond = 15;  // rate of fire
  double boomHz = 150;    // the calibre's body: lower and longer as it grows
  double boomSeconds = 0.02;
  double crack = 1.0, boom = 1.0, clatter = 0.3, tail = 0.0;  // tail: a heavy gun's echo
  double crackHz = 2500;
  uint32_t seed = 1;
};

// A firing loop of whole rounds.
Samples gunLoop(const GunSpec& spec);
// One round of the gun, ringing out.
Samples gunShot(const GunSpec& spec, double seconds);

struct BlastSpec {
  double seconds = 2.0;
  double crack = 1.0, boom = 1.0, rumble = 0.6, debris = 0.2;
  double boomHz = 55, rumbleHz = 160;
  double rumbleSeconds = 0.8;  // how long the rumble takes to die to a third
  double distance = 0;         // 0 near; towards 1 the crack dulls and comes late
  uint32_t seed = 1;
};

Samples blast(const BlastSpec& spec);

}  // namespace sfx
