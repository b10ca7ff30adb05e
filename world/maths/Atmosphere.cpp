#include "world/maths/Atmosphere.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLapse = 7.03e-6f;          // fall of theta per foot
constexpr float kSeaLevelRankine = 519.0f;  // temperature at sea level
constexpr float kStratosphereFeet = 35000.0f;
constexpr float kStratosphereRankine = 390.0f;
constexpr float kSoundSpeedFactor = 2402.82f;  // speed of sound squared per degree Rankine
constexpr float kSeaLevelDensity = 0.002377f;  // slugs per cubic foot
constexpr float kDensityExponent = 4.14f;
// Theta would reach 0 near 142,000 ft and go negative above; it stays above
// 0 so the density and the Mach number stay finite at any altitude.
constexpr float kMinTheta = 0.001f;

}  // namespace

float atmosphere(float* mach, float speedFps, float altitudeFeet) {
  const float theta = std::max(1.0f - kLapse * altitudeFeet, kMinTheta);
  const float rankine =
      altitudeFeet >= kStratosphereFeet ? kStratosphereRankine : kSeaLevelRankine * theta;
  *mach = speedFps / std::sqrt(kSoundSpeedFactor * rankine);
  return kSeaLevelDensity * std::pow(theta, kDensityExponent);
}
