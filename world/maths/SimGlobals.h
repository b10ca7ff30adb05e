#pragma once
// The simulation-wide values of a flight: the time scale, the end-of-mission
// flag, whether force feedback is on, and the fixed-step accumulator that
// splits a frame into equal sub-steps of at most 0.05 s.

#include <cstdint>

namespace sim {

inline constexpr float kMaxSubStep = 0.05f;

float timeScale();  // 1.0: no operation of a flight changes it
uint32_t endOfMission();
void setEndOfMission(uint32_t value);
bool isForceFeedbackEnabled();  // the force-feedback preference

// Splits dt x time scale into count equal steps of at most kMaxSubStep.
// Works in single precision, so a 0.25 s frame gives five steps of 0.05 s
// (in double precision 0.05f would count as longer than 0.05).
void beginFrameSteps(float dt);
// The next sub-step's length, 0 once the frame's steps are used up.
float nextSubStep();

}  // namespace sim
