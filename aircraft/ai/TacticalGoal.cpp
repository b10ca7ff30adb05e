#include "aircraft/ai/TacticalGoal.h"

#include <algorithm>
#include <cmath>

#include "aircraft/ai/AIPilot.h"
#include "aircraft/ai/Angles.h"
#include "world/maths/SimUnits.h"

namespace aircraft {
namespace {

constexpr float kSlowFlight = 53.64f;  // m/s (120 mph): below it the pilot holds the pitch level
constexpr float kTakeoffHeight = 20.0f;
constexpr float kTakeoffThrottle = 94.5f;

}  // namespace

// The goal's own target: the order's point would leave the take-off's climb
// goal measured against a point it never flies to.
bool AchievePositionGoal::isComplete() {
  const Point3F d = target - pilot_.sensed().position;
  return std::sqrt(d.x * d.x + d.y * d.y) * 0.3048f < 2000.0f * tolerance &&
         std::fabs(d.z) * 0.3048f < 100.0f * tolerance;
}

void AchievePositionGoal::execute(float) {
  SensorValues& v = pilot_.sensed();
  ObjectControl& c = pilot_.control();
  const Point3F d = target - v.position;
  const float bearing = float(std::atan2(double(d.x), double(d.y)) * kRadToDeg);
  const float error = foldDegrees(bearing - v.heading);
  const float bank = std::clamp(2.0f * error, -45.0f, 45.0f);
  c.setAileron(std::clamp(3.0f * (bank - v.roll), -100.0f, 100.0f));
  const bool fast = v.airspeed > kSlowFlight;
  const float pitch = fast ? std::clamp(0.05f * d.z, -10.0f, 10.0f) : 0.0f;
  float elevator = 2.0f * (pitch - v.pitch);
  if (fast && std::fabs(bank) > 30.0f) elevator += 20.0f;
  c.setElevator(std::clamp(elevator, -100.0f, 100.0f));
  c.setThrottle(std::clamp(d.z, -15.0f, 14.5f) + 70.0f);
}

TakeoffGoal::TakeoffGoal(AIPilot& pilot, float priority)
    : TacticalGoal(pilot, kGoalTakeoff, priority), initialHeading(pilot.sensed().heading) {}

bool TakeoffGoal::isComplete() {
  const SensorValues& v = pilot_.sensed();
  if (!v.flyingSpeedReached || v.heightAboveGround <= kTakeoffHeight) return false;
  pilot_.control().setGear(false);
  return true;
}

void TakeoffGoal::execute(float dt) {
  SensorValues& v = pilot_.sensed();
  ObjectControl& c = pilot_.control();
  if (!v.takeoff) return;
  if (!v.engine) {
    c.setEngine(true);
    v.engine = true;
  }
  if (v.throttle < kTakeoffThrottle) c.setThrottle(v.throttle + 10.0f * dt);
  float rudder = foldDegrees(initialHeading - v.heading);
  if (std::fabs(rudder) <= 1.0f) rudder = 0.0f;
  c.setRudder(std::clamp(rudder, -100.0f, 100.0f));
  c.setAileron(std::clamp(-2.0f * v.roll, -100.0f, 100.0f));
  float elevator = 0.0f;
  if (!v.flyingSpeedReached) {
    if (v.pitch > 2.0f && v.pitch < 90.0f) elevator = -std::min(1.6f * v.pitch, 30.0f);
  } else if (v.pitch <= 12.0f || v.pitch >= 270.0f) {
    elevator = 20.0f;
  }
  c.setElevator(elevator);
}

}  // namespace aircraft
