#include "aircraft/controls/ControlLaws.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {

constexpr float kStepSeconds = 0.05f;
constexpr float kStepsPerSecond = 20.0f;
constexpr float kSurfaceStep = 3.0f;
constexpr float kRampGrowth = 1.5f;
constexpr float kRampLimit = 5.0f;

}  // namespace

float axisCommand(float v) {
  const float c = 1.0f - 2.0f * v;
  return -kCommandLimit * c * c * c;
}

bool throttleAxisMoves(float v, float& last) {
  if (std::fabs(v - last) <= kThrottleDeadBand) return false;
  last = v;
  return true;
}

float throttleFromAxis(float v) { return std::max((1.0f - v) * 100.0f, kThrottleFloor); }

float throttleKeyFraction(uint32_t action, float throttle) {
  if (action == kDecreaseThrottle) return std::max(throttle * 0.01f - 0.01f, 0.1f);
  if (action == kIncreaseThrottle) return std::min(throttle * 0.01f + 0.01f, 1.0f);
  if (action >= kThrottle10 && action <= kFullThrottle)
    return float(action - kThrottle10 + 1) * 0.1f;
  return throttle * 0.01f;
}

void KeyRamp::step(float dt, float& command) {
  if (direction == 0.0f) return;
  timer += dt;
  if (timer < kStepSeconds) return;
  const int steps = int(timer * kStepsPerSecond);
  for (int i = 0; i < steps; ++i) {
    const float m = kSurfaceStep * std::trunc(command * 0.33333334f);
    command = std::clamp(std::trunc(m + kSurfaceStep * direction), -kCommandLimit, kCommandLimit);
    if (accelerates) direction = std::clamp(direction * kRampGrowth, -kRampLimit, kRampLimit);
  }
  timer = 0.0f;
}

float trimmed(float trim, bool up) {
  return up ? std::min(trim + kTrimStep, kTrimLimit) : std::max(trim - kTrimStep, -kTrimLimit);
}

bool gearRefused(float indicatedMph, bool gearCommandedUp) {
  return indicatedMph >= kLoweringLimitMph && gearCommandedUp;
}

bool flapsRefused(float indicatedMph, int flapDirection) {
  return indicatedMph >= kLoweringLimitMph && flapDirection != 1;
}

}  // namespace controls
