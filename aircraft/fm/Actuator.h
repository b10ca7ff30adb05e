#pragma once
// Flaps and dive brakes: a position driven toward a target at a fixed rate
// between two limits.

namespace aircraft {

enum class ActuatorStatus { AtRest = 0, Moving = 1, AtLimit = 2 };

class Actuator {
 public:
  Actuator(float maximum, float ratePerSecond) : maximum_(maximum), rate_(ratePerSecond) {}

  // Extending clamps the target to at most the maximum, retracting to at
  // least the minimum.
  void setTarget(bool extend, float value);
  ActuatorStatus update(float dt);
  // Extending switches to retracting fully, anything else to extending fully.
  void toggle();

  float getPosition() const { return position_; }
  float getTarget() const { return target_; }
  bool isExtending() const { return extending_; }
  ActuatorStatus getStatus() const { return status_; }

 private:
  float target_ = 0.0f;
  float position_ = 0.0f;
  float minimum_ = 0.0f;
  float maximum_;
  float rate_;
  bool extending_ = false;
  ActuatorStatus status_ = ActuatorStatus::AtRest;
};

// 10 s from up to fully down, in four notches.
class FMFlaps : public Actuator {
 public:
  FMFlaps() : Actuator(1.0f, 0.1f) {}
  static constexpr int kNotches = 4;
};

class FMDiveBrake : public Actuator {
 public:
  FMDiveBrake() : Actuator(1.0f, 10.0f) {}
};

}  // namespace aircraft
