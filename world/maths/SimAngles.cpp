#include "world/maths/SimAngles.h"

#include <cmath>

#include "world/maths/SimUnits.h"

float degToRad(float degrees) { return degrees * kDegToRad; }

float radToDegNormalized(float radians) { return normalizeDegrees(float(radians * kRadToDeg)); }

float normalizeDegrees(float a) {
  if (a >= 0.0f && a < 360.0f) return a;
  return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
}

float normalizeAngle180(float a) {
  if (a > -180.0f && a <= 180.0f) return a;
  const float r = std::fmod(a, 360.0f);
  if (r > 180.0f) return r - 360.0f;
  if (r <= -180.0f) return r + 360.0f;
  return r;
}

float headingDegrees(float dy, float dx) {
  if (dx == 0.0f) return dy >= 0.0f ? 0.0f : 180.0f;
  if (dy == 0.0f) return dx > 0.0f ? 90.0f : 270.0f;
  return normalizeDegrees(float(90.0 - std::atan2(dy, dx) * kRadToDeg));
}

float pitchDegrees(float dz, float horizontal) {
  if (dz == 0.0f) return 0.0f;
  if (horizontal == 0.0f) return dz > 0.0f ? 90.0f : -90.0f;
  return normalizeAngle180(float(std::atan2(dz, horizontal) * kRadToDeg));
}

EulerF directionToAngles(const Point3F& from, const Point3F& to, float roll) {
  const Point3F d = to - from;
  if (d.x == 0.0f && d.y == 0.0f) return {0.0f, roll, 0.0f};
  const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
  constexpr float kQuarterTurn = 1.5707963f;
  return {std::atan2(d.z, horizontal), roll, std::atan2(d.y, d.x) - kQuarterTurn};
}
