#pragma once
// The computer pilots' angles: degrees folded into (-180, 180].

#include <cmath>

#include "world/maths/SimUnits.h"

namespace aircraft {

inline float foldDegrees(double degrees) {
  while (degrees > 180.0) degrees -= 360.0;
  while (degrees <= -180.0) degrees += 360.0;
  return float(degrees);
}

inline float atan2Degrees(float y, float x) {
  return foldDegrees(std::atan2(double(y), double(x)) * kRadToDeg);
}

}  // namespace aircraft
