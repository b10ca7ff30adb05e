#include "aircraft/cockpit/CockpitFeel.h"

#include <algorithm>
#include <cmath>

namespace cockpit {

namespace {

constexpr float kRollFullMph = 390.0f;
constexpr float kPitchFullMph = 130.0f;
constexpr float kBuffetMph = 85.0f;
constexpr float kBuffetPeriod = 15.0f;
constexpr float kMaxJolt = 2500.0f;

float square(float v) { return v * v; }

}  // namespace

StickStiffness stickStiffness(float v) {
  return {std::min(1.0f, square(v / kRollFullMph)), std::min(1.0f, square(v / kPitchFullMph))};
}

int springValue(float stiffness) { return int(std::min(stiffness, 1.0f) * 100.0f); }

Buffet buffetFor(float alpha, float stallPositive, float stallNegative, float v) {
  const float windowPositive = std::clamp(stallPositive * 0.5f, 3.0f, 6.0f);
  const float windowNegative = std::clamp(std::fabs(stallNegative) * 0.3f, 1.5f, 3.0f);
  const float strength = square(v / kBuffetMph);
  float period = kBuffetPeriod;
  if (v < kBuffetMph) period -= (kBuffetMph - v) * 25.0f / kBuffetMph;
  Buffet buffet;
  buffet.period = period;
  const float fromPositive = std::fabs(alpha - stallPositive);
  const float fromNegative = std::fabs(alpha - stallNegative);
  if (fromPositive <= windowPositive) {
    buffet.active = true;
    buffet.intensity = (1.0f - fromPositive / windowPositive) * strength;
  } else if (fromNegative <= windowNegative) {
    buffet.active = true;
    buffet.intensity = (1.0f - fromNegative / windowNegative) * strength;
  }
  return buffet;
}

BuffetEffects buffetEffects(float a, float b, float period) {
  a = std::clamp(a, 0.0f, 1.0f);
  b = std::clamp(b, 0.0f, 1.0f);
  return {std::clamp(period, 0.0f, 50.0f), (a + b) * 0.5f * 100.0f, (b - a) * 0.5f * 100.0f,
          (a - b) * 0.5f * 100.0f};
}

Jolt joltSettings(float direction, float magnitude, float strength) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (direction > 359.0f) direction = std::fmod(direction, 359.0f);
  if (magnitude > kMaxJolt || magnitude == 0.0f) magnitude = kMaxJolt;
  return {int(strength * 100.0f), direction, magnitude * 10.0f};
}

std::optional<float> SoundMuffling::update(float dt, const PilotHearing& pilot) {
  float a, b;
  if (pilot.paused) {
    a = b = 0.0f;
  } else if (pilot.dead) {
    a = 1.0f;
    b = 0.7f;
  } else if (pilot.unconscious) {
    a = 0.0f;
    b = 1.0f;
  } else {
    const float h = pilot.hypoxic ? (2.0f - std::max(0.0f, pilot.hypoxiaTimer)) * 0.5f : 0.0f;
    a = pilot.injury;
    phase_ += a * dt * 180.0f;
    phase_ = std::fmod(phase_, 360.0f);
    a = a * ((1.0f - a) * std::fabs(std::sin(phase_ * 0.017453292f)) + a);
    const float g = pilot.gTolerance;
    b = g < 4.0f ? std::min(1.0f, square((1.0f - g / 4.0f) / (0.75f * g))) : 0.0f;
    b = std::max(b, h);
  }
  const bool changed = a != lastA_ || b != lastB_ || pilot.paused != lastPaused_;
  lastA_ = a;
  lastB_ = b;
  lastPaused_ = pilot.paused;
  if (!changed) return std::nullopt;
  const float m = pilot.dead && !pilot.paused ? 0.0f : std::max(a, b);
  return 1.0f - m;
}

}  // namespace cockpit
