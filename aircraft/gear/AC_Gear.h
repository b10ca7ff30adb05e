#pragma once
// The landing gear: up to three legs that wait a delay after each command,
// then extend or retract at their rate. The mean extension goes to the
// flight model, each leg's to the display object.

#include <cstdint>
#include <memory>

#include "aircraft/specs/AircraftSpecs.h"

namespace aircraft {

enum class LegState : uint32_t { Up = 0, Down = 1, Moving = 2, Blocked = 3 };

class GearLeg {
 public:
  GearLeg() = default;
  explicit GearLeg(const GearLegTimes& times);

  // Time since the gear's last command; returns the leg's state.
  LegState update(float sinceCommand, float dt);

  float position = 0.0f;  // 0 up .. 1 down
  float upLimit = 0.0f;
  float downLimit = 1.0f;
  float rate = 0.05f;        // extension per second
  float secondRate = 0.05f;  // kept; no motion uses it
  float delay = 0.0f;
  bool extend = false;
  LegState state = LegState::Up;
  float damage = 0.0f;  // 0..1: slower, blocked at 1
};

class AC_Gear {
 public:
  explicit AC_Gear(const AircraftSpecsRecord& type);

  void setStateImmediate(bool down);
  void toggle();
  void setCommand(bool down);
  // dt of the frame; the simulation's time scale applies.
  void update(float dt);

  float getLegPosition(int i) const;  // 1.0 for a leg the type lacks
  float getMeanPosition() const;      // 0 without legs
  bool isSettled() const { return settled_; }
  bool isDown() const { return command_; }
  uint32_t getLegCount() const { return legCount_; }
  GearLeg& leg(int i) { return *legs_[i]; }

 private:
  void command(bool down);

  float timer_ = 0.0f;
  bool settled_ = false;
  bool command_ = false;
  uint32_t legCount_;
  std::unique_ptr<GearLeg> legs_[kMaxGearLegs];
};

}  // namespace aircraft
