#include "aircraft/fm/AirDensity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPerFoot = 1.2345679e-5f;  // 1 / 81,000 ft

// The factor of the last altitude asked; NaN matches nothing.
float cachedAltitude = std::nanf("");
float cachedFactor = 1.0f;

float baseValue(DensityUnit unit) {
  switch (unit) {
    case DensityUnit::PoundsPerCubicFoot: return 0.076f;
    case DensityUnit::SlugsPerCubicFoot: return 0.002377f;
    case DensityUnit::Ratio: break;
  }
  return 1.0f;
}

}  // namespace

float airDensityRatio(DensityUnit unit, float altitudeFeet) {
  if (altitudeFeet <= 0.0f) return baseValue(unit);
  if (altitudeFeet != cachedAltitude) {
    const float linear = std::max(0.0f, 1.0f - altitudeFeet * kPerFoot);
    cachedAltitude = altitudeFeet;
    cachedFactor = linear * linear;
  }
  return baseValue(unit) * cachedFactor;
}
