#include "services/view/ViewState.h"

#include <cmath>

float ViewState::wrapDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // -1e-7 + 360 rounds to 360 in float; keep the promise of [0, 360).
  return r >= 360.0f ? 0.0f : r;
}

float ViewState::getUnusedValue(int n) const {
  return (n >= 4 && n <= 9) ? unusedValues4to9_[n - 4] : 0.0f;
}

float ViewState::setUnusedValue(int n, float v) {
  if (n < 4 || n > 9) return 0.0f;
  return unusedValues4to9_[n - 4] = v;
}

uint32_t ViewState::getSlot(int index) const {
  return (index == 0 || index == 1) ? slots_[index] : 0;
}

uint32_t ViewState::setSlot(int index, uint32_t v) {
  if (index != 0 && index != 1) return 0;
  return slots_[index] = v;
}

ViewState& viewState() {
  static ViewState state;
  return state;
}
