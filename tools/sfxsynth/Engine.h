#pragma once
// Piston aero engines: the firing pulses of each cylinder through the
// exhaust, the engine's body and its exhaust stacks ringing with them, the
// roar of the gases, a supercharger's whine and the propeller's blades.

#include <cstdint>
#include <functional>

#include "tools/sfxsynth/Dsp.h"

namespace sfx {

struct EngineSpec {
  int cylinders = 12;                  // a four-stroke fires half of them each turn
  double crankHz = 26;                 // turns a second where the loop is made
  double unevenness = 0.15;            // how unlike one another the cylinders fire
  double bodyHz = 140, stackHz = 420;  // the engine's and the exhaust's ringing
  double thump = 1.0, bark = 0.6, crackle = 0.25, roar = 0.2;
  double propRatio = 0.5;  // propeller turns per crank turn
  int blades = 3;
  double prop = 0.35;
  double whineRatio = 0, whine = 0;  // supercharger turns per crank turn, level
  double brightness = 6000;          // where the whole is rolled off
  uint32_t seed = 1;
};

// How the engine goes over the sound's time: its speed in crank turns a
// second, and the chance that a cylinder does not fire.
using OverTime = std::function<double(double seconds)>;

Samples renderEngine(const EngineSpec& spec, double seconds, const OverTime& crankHz,
                     const OverTime& misfire);

// A loop of whole engine cycles at the engine's speed; with a second engine
// a little faster, the two beat against each other as twins do.
Samples engineLoop(const EngineSpec& spec, double loopSeconds, double secondCrankHz = 0);

// The starter winding up, the engine turning over, catching and running up
// to tick over; and the engine at tick over dying away.
Samples engineStart(const EngineSpec& spec, double seconds);
Samples engineStop(const EngineSpec& spec, double seconds);

}  // namespace sfx
