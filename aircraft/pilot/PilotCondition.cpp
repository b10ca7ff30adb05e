#include "aircraft/pilot/PilotCondition.h"

#include <algorithm>

#include "aircraft/fm/FlightMessages.h"
#include "world/maths/SimRandom.h"

namespace aircraft {
namespace {

constexpr float kHypoxiaHeightMetres = 15240.0f;  // 50,000 ft
constexpr float kBleedingInjury = 0.5f;

float squared(float x) { return x * x; }

}  // namespace

void PilotCondition::updateTolerance(float dt, float g) {
  float t = tolerance;
  const float m = maximumTolerance;
  if (g > 2.5f) {
    t -= squared((g - 2.5f) / t) * dt * t * 0.75f;
  } else if (g < -1.0f) {
    t -= squared((g + 1.0f) / (0.65f * t)) * dt * t * 0.5f;
  } else {
    t += squared(1.0f - t / m) * t * 0.25f * dt;
  }
  const float upper = (1.0f - 0.8f * injury) * m;
  const float lower = (1.0f - 0.5f * injury) * m * 0.45f;
  tolerance = std::max(std::min(t, upper), lower);
}

bool PilotCondition::update(float dt, float g, bool burning, bool apply, float heightMetres,
                            bool player) {
  if (dead || bailedOut) return false;
  if (burning) {
    injury += 0.03f * dt;
  } else if (injury > kBleedingInjury) {
    injury += (squared(injury + 1.0f) - 1.0f) * 0.01f * dt;
  }
  if (injury >= 1.0f) {
    injury = 1.0f;
    dead = true;
    return true;
  }
  if (!apply) return false;
  updateTolerance(dt, g);
  const bool high = heightMetres > kHypoxiaHeightMetres;
  if (unconscious) {
    if (!high) {
      timer -= dt;
      if (timer <= 0.0f) unconscious = false;
    }
    return false;
  }
  if (g > tolerance || g < -0.75f * tolerance) {
    timer -= dt;
    if (timer <= 0.0f) {
      unconscious = true;
      timer = SimRandom::getRange(9.0f / tolerance, 18.0f / tolerance);
    }
  } else if (high) {
    hypoxiaTimer -= dt;
    if (!hypoxiaWarned) {
      if (player) showFlightMessage(kMessageHypoxia);
      hypoxiaWarned = true;
    }
    if (hypoxiaTimer <= 0.0f) {
      unconscious = true;
      timer = SimRandom::getRange(1.0f, 4.0f);
    }
  } else {
    hypoxiaWarned = false;
    timer = 0.5f;
    hypoxiaTimer = 2.0f;
  }
  return false;
}

}  // namespace aircraft
