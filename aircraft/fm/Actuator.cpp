#include "aircraft/fm/Actuator.h"

#include <algorithm>

namespace aircraft {

void Actuator::setTarget(bool extend, float value) {
  extending_ = extend;
  const float clamped = extend ? std::min(value, maximum_) : std::max(value, minimum_);
  target_ = clamped;
  if (target_ != position_) {
    status_ = ActuatorStatus::Moving;
  } else {
    status_ = clamped != value ? ActuatorStatus::AtLimit : ActuatorStatus::AtRest;
  }
}

ActuatorStatus Actuator::update(float dt) {
  if (extending_) {
    if (position_ >= maximum_) return status_ = ActuatorStatus::AtLimit;
    if (position_ < target_) {
      position_ = std::min(position_ + rate_ * dt, target_);
      return status_ = position_ >= target_ ? ActuatorStatus::AtRest : ActuatorStatus::Moving;
    }
  } else {
    if (position_ <= minimum_) return status_ = ActuatorStatus::AtLimit;
    if (position_ > target_) {
      position_ = std::max(position_ - rate_ * dt, target_);
      return status_ = position_ <= target_ ? ActuatorStatus::AtRest : ActuatorStatus::Moving;
    }
  }
  return status_ = ActuatorStatus::AtRest;
}

void Actuator::toggle() {
  if (extending_) {
    setTarget(false, 0.0f);
  } else {
    setTarget(true, 1.0f);
  }
}

}  // namespace aircraft
