// The player's fly-level and navigate autopilots: the steering flies the
// aircraft's own commands, and its two trims are the offsets the physics
// step adds to them.

#include <cmath>

#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/pilot/PilotCondition.h"
#include "aircraft/specs/AircraftSpecs.h"
#include "aircraft/steering/Steering.h"
#include "world/maths/SimUnits.h"

namespace aircraft {
namespace {

constexpr float kAutopilotBank = 30.0f;
constexpr float kNavigateSpeedMph = 90.0f;
constexpr float kNavigateTurn = 45.0f;  // degrees beyond the present heading: a steady orbit
constexpr float kDefaultTolerance = 9.0f;

// The aircraft as the steering sees it, for the length of one step.
class PlayerSteering final : public SteeringAircraft {
 public:
  PlayerSteering(const AircraftSpecsRecord& type, const SteeringView& view,
                 const SteeringControls& controls)
      : type_(type), view_(view), controls_(controls) {}
  const AircraftSpecsRecord& steeringType() const override { return type_; }
  SteeringView steeringView() const override { return view_; }
  SteeringControls& steeringControls() override { return controls_; }
  const SteeringControls& result() const { return controls_; }

 private:
  const AircraftSpecsRecord& type_;
  SteeringView view_;
  SteeringControls controls_;
};

}  // namespace

void Aircraft::flyAutopilot(float dt) {
  const AircraftSpecsRecord* type = getTypeRecord();
  if (!flightModel_ || !type) return;
  const FMState& s = flightModel_->state();
  SteeringView view{};
  view.altitudeFeet = s.altitude;
  view.headingDegrees = s.heading;
  view.pitchDegrees = s.pitch;
  view.bankDegrees = s.bank;
  view.airspeedMph = getSpeedMph();
  view.verticalAccelerationFps2 = s.bodyAcceleration.z;
  view.pitchRate = s.pitchRate;
  view.loadFactor = flightModel_->getLoadFactor();
  view.verticalSpeedFps = s.velocity.z * kMetresToFeet;
  view.pilotTolerance = pilot_ ? pilot_->getTolerance() : kDefaultTolerance;
  SteeringControls controls;
  controls.aileron = aileron_, controls.elevator = elevator_, controls.rudder = rudder_;
  controls.throttle = throttle_;
  controls.elevatorTrim = elevatorOffset_, controls.rudderTrim = rudderOffset_;
  PlayerSteering steering(*type, view, controls);
  if (autopilot_ == kFlyLevel) {
    flyToward(steering, flyLevelAltitude_, flyLevelSpeed_, flyLevelHeading_, kAutopilotBank, dt);
  } else {
    const float heading = std::fmod(s.heading + kNavigateTurn, 360.0f);
    flyToward(steering, navigateAltitude_, kNavigateSpeedMph, heading, kAutopilotBank, dt);
  }
  const SteeringControls& out = steering.result();
  aileron_ = out.aileron, elevator_ = out.elevator, rudder_ = out.rudder;
  throttle_ = out.throttle;
  elevatorOffset_ = out.elevatorTrim, rudderOffset_ = out.rudderTrim;
}

}  // namespace aircraft
