#include "world/maths/SimGlobals.h"

#include "services/prefs/GamePreferences.h"

namespace sim {
namespace {

float scale = 1.0f;
uint32_t missionEnded = 0;
float stepCount = 0.0f;
float stepLength = 0.0f;

}  // namespace

float timeScale() { return scale; }
uint32_t endOfMission() { return missionEnded; }
void setEndOfMission(uint32_t value) { missionEnded = value; }
bool isForceFeedbackEnabled() { return prefs::forceFeedbackOn(); }

void beginFrameSteps(float dt) {
  const float total = dt * scale;
  stepCount = 1.0f;
  stepLength = total;
  while (stepLength > kMaxSubStep) {
    stepCount += 1.0f;
    stepLength = total / stepCount;
  }
}

float nextSubStep() {
  if (stepCount <= 0.0f) return 0.0f;
  stepCount -= 1.0f;
  return stepLength < 0.0f ? 0.0f : stepLength;
}

}  // namespace sim
