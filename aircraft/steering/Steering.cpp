#include "aircraft/steering/Steering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aircraft/ai/LoadGovernor.h"
#include "aircraft/specs/AircraftSpecs.h"
#include "world/maths/SimAngles.h"

namespace aircraft {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kLevelBank = 30.0f;  // of a type that is not aerobatic

float sinDeg(float d) { return std::sin(d * kDegToRad); }
float sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

// The pitch the altitude term asks for.
float pitchTarget(float f) {
  if (f > 10.0f) return 2.0f;
  if (f >= 0.0f) return 1.0f;
  if (f >= -3.0f) return 0.0f;
  if (f >= -10.0f) return -1.0f;
  return -2.0f;
}

}  // namespace

void flyToward(SteeringAircraft& ac, float altitude, float speed, float heading, float maximumBank,
               float dt) {
  const float vref = ac.steeringType().referenceSpeedMph;
  const float h = ac.steeringView().altitudeFeet;
  speed = std::max(speed, std::min(70.0f, 0.65f * vref));
  const float dz = altitude - h;
  const bool largeError = std::fabs(dz) > 50.0f || std::fabs(dz) > 0.1f * altitude;
  float climbRate = 0.0f;
  if (dz > 0.0f) {
    climbRate = 500.0f;
    if (dz > 300.0f) altitude = h + 300.0f, speed = std::max(speed, 0.7f * vref);
  } else if (dz < 0.0f) {
    climbRate = -1200.0f;
    if (dz < -300.0f) altitude = h - 300.0f, speed = std::max(speed, 100.0f);
  }
  if (dz * dz < std::fabs(climbRate)) climbRate = std::fabs(dz) * dz;
  steer(ac, altitude, speed, heading, maximumBank, largeError, climbRate, dt);
  ac.steeringControls().rudderTrim *= 1.0f - 0.1f * dt;
}

void holdLevel(SteeringAircraft& ac, float dz, float headingError, float dt) {
  const SteeringView v = ac.steeringView();
  SteeringControls& c = ac.steeringControls();
  dz = std::clamp(dz, -99.0f, 99.0f);
  c.throttle = 100.0f;
  c.aileron = -5.0f * v.bankDegrees * dt;
  c.elevator += (0.1f * dz - c.elevator) * dt;
  c.rudder = 2.0f * std::clamp(headingError, -1.0f, 1.0f);
}

// The elevator from the altitude, climb, pitch-rate and attitude terms,
// raised to hold the height in a bank.
static float elevatorCommand(const AircraftSpecsRecord& type, const SteeringView& v, float dz,
                             float speed, float maximumBank) {
  if (type.aerobatic == 0) maximumBank = std::min(maximumBank, kLevelBank);
  const float b = std::clamp(v.bankDegrees, -maximumBank, maximumBank);
  const float c = std::max(std::cos(b * kDegToRad), 0.2f);
  const float f = std::fabs(dz) < 100.0f ? 0.1f * dz : sign(dz) * std::sqrt(std::fabs(dz));
  float attitude = type.attitudeGain * (v.pitchDegrees - pitchTarget(f));
  if (v.airspeedMph < speed && dz < 0.0f && attitude < 0.0f) attitude *= 0.5f;
  float e = (type.altitudeGain * f - type.climbRateGain * v.verticalAccelerationFps2 -
             type.pitchGain * v.pitchRate - attitude) /
            c;
  const float bankFloor = 0.5f * std::fabs(std::trunc(b));
  if (std::fabs(std::trunc(e)) < bankFloor) e = bankFloor;
  return std::clamp(e, -100.0f, 100.0f);
}

void steer(SteeringAircraft& ac, float altitude, float speed, float heading, float maximumBank,
           bool largeError, float climbRate, float dt) {
  const AircraftSpecsRecord& type = ac.steeringType();
  const SteeringView v = ac.steeringView();
  SteeringControls& c = ac.steeringControls();
  climbRate = std::min(climbRate, 500.0f);
  const float dz = altitude - v.altitudeFeet;
  const float eps = normalizeAngle180(heading - v.headingDegrees);
  const float speedError = speed - v.airspeedMph + 0.5f * v.pitchDegrees;
  if (std::fabs(eps) < 1.0f && std::fabs(dz) < 100.0f && v.pitchDegrees > -2.0f &&
      v.pitchDegrees < 3.0f && std::fabs(speedError) < 0.15f * speed) {
    holdLevel(ac, dz, eps, dt);
    return;
  }
  float bankWanted = std::clamp(eps, -maximumBank, maximumBank);
  if (dz > 0.0f) {
    const float k = std::sqrt((0.006f * dz) * (0.006f * dz) + 1.0f);
    bankWanted = k <= 4.0f ? bankWanted / k : bankWanted * 0.25f;
  }
  if ((dz > 0.0f) != (climbRate > 0.0f) && climbRate != 0.0f) climbRate = -climbRate;
  c.aileron = 50.0f * sinDeg(bankWanted - v.bankDegrees);

  float elevator = elevatorCommand(type, v, dz, speed, maximumBank);
  const float gMax = manoeuvreLoadLimit(v.pilotTolerance, type.positiveLoadLimit);
  const float n = v.loadFactor;
  const float relief =
      gMax > 0.0f ? (gMax / (std::fabs(n) + gMax)) * (gMax / (std::fabs(n) + gMax)) : 0.0f;
  elevator *= relief;
  if (!largeError) {
    c.elevatorTrim *= 1.0f - 0.1f * dt;
  } else {
    const float verticalSpeed = 60.0f * v.verticalSpeedFps;  // ft/min
    if (verticalSpeed != climbRate) {
      c.elevatorTrim = std::clamp(
          c.elevatorTrim + (climbRate - verticalSpeed) * relief * dt * 0.01f, -25.0f, 25.0f);
    }
  }
  if (n > gMax) elevator = 0.0f, c.elevatorTrim = 0.0f;
  c.throttle = 100.0f;
  c.rudder = std::fabs(eps) < 8.0f ? 5.0f * sinDeg(22.5f * eps) : 0.0f;
  const float climbSpeed = 0.7f * type.referenceSpeedMph;
  if (dz > 0.0f && v.airspeedMph < climbSpeed && v.pitchDegrees > 0.0f && elevator > 0.0f) {
    const float slow = v.airspeedMph / climbSpeed * 0.65f;
    elevator *= slow;
    c.rudder *= slow;
  }
  c.elevator = elevator;
}

}  // namespace aircraft
