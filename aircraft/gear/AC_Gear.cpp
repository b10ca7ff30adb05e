#include "aircraft/gear/AC_Gear.h"

#include <algorithm>

#include "world/maths/SimGlobals.h"

namespace aircraft {

static float perSecond(float seconds) { return seconds > 0.0f ? 1.0f / seconds : 0.05f; }

GearLeg::GearLeg(const GearLegTimes& t)
    : rate(perSecond(t.extendTime)), secondRate(perSecond(t.secondTime)), delay(t.delay) {}

LegState GearLeg::update(float sinceCommand, float dt) {
  state = LegState::Moving;
  if (sinceCommand < delay) return state;
  const float travel = (1.0f - damage) * rate * dt;
  if (extend) {
    if (position < downLimit) {
      position = std::min(position + travel, downLimit);
    } else {
      state = downLimit >= 1.0f && damage != 1.0f ? LegState::Down : LegState::Blocked;
    }
  } else {
    if (position > upLimit) {
      position = std::max(position - travel, upLimit);
    } else {
      state = upLimit <= 0.0f && damage != 1.0f ? LegState::Up : LegState::Blocked;
    }
  }
  return state;
}

AC_Gear::AC_Gear(const AircraftSpecsRecord& type)
    : legCount_(uint32_t(std::clamp(type.gearLegCount, 0, kMaxGearLegs))) {
  for (uint32_t k = 0; k < legCount_; ++k) legs_[k] = std::make_unique<GearLeg>(type.gearLegs[k]);
}

void AC_Gear::setStateImmediate(bool down) {
  for (uint32_t k = 0; k < legCount_; ++k) {
    legs_[k]->extend = down;
    legs_[k]->position = down ? 1.0f : 0.0f;
    legs_[k]->state = down ? LegState::Down : LegState::Up;
  }
  command_ = down;
  timer_ = 0.0f;
  settled_ = true;
}

void AC_Gear::command(bool down) {
  command_ = down;
  for (uint32_t k = 0; k < legCount_; ++k) legs_[k]->extend = down;
  timer_ = 0.0f;
  settled_ = false;
}

void AC_Gear::toggle() { command(!command_); }

void AC_Gear::setCommand(bool down) {
  if (down != command_) command(down);
}

void AC_Gear::update(float dt) {
  if (settled_) return;
  const float scaled = dt * sim::timeScale();
  settled_ = true;
  for (uint32_t k = 0; k < legCount_; ++k) {
    legs_[k]->extend = command_;
    if (legs_[k]->update(timer_, scaled) == LegState::Moving) settled_ = false;
  }
  timer_ += scaled;
}

float AC_Gear::getLegPosition(int i) const {
  if (i < 0 || uint32_t(i) >= legCount_) return 1.0f;
  return legs_[i]->position;
}

float AC_Gear::getMeanPosition() const {
  if (legCount_ == 0) return 0.0f;
  float sum = 0.0f;
  for (uint32_t k = 0; k < legCount_; ++k) sum += legs_[k]->position;
  return sum / float(legCount_);
}

}  // namespace aircraft
