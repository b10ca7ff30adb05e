#pragma once
// The autopilot's steering: flies an aircraft toward a commanded altitude
// (ft), speed (mph) and heading (degrees) by writing the control commands a
// pilot would. It sees the aircraft through a small interface, which the
// aircraft entity and the flight-model harness both provide.

namespace aircraft {

struct AircraftSpecsRecord;

// What the steering reads of the aircraft.
struct SteeringView {
  float altitudeFeet;
  float headingDegrees, pitchDegrees, bankDegrees;
  float airspeedMph;
  float verticalAccelerationFps2;  // body up
  float pitchRate;                 // degrees per second
  float loadFactor;                // body up acceleration in g
  float verticalSpeedFps;          // world
  float pilotTolerance;            // g
};

// What it writes: commands -100..100, throttle 0..100, and the two trims
// the physics step adds to the elevator and rudder.
struct SteeringControls {
  float aileron = 0.0f, elevator = 0.0f, rudder = 0.0f, throttle = 0.0f;
  float elevatorTrim = 0.0f, rudderTrim = 0.0f;
};

class SteeringAircraft {
 public:
  virtual ~SteeringAircraft() = default;
  virtual const AircraftSpecsRecord& steeringType() const = 0;
  virtual SteeringView steeringView() const = 0;
  virtual SteeringControls& steeringControls() = 0;
};

void flyToward(SteeringAircraft& aircraft, float altitude, float speed, float heading,
               float maximumBank, float dt);
void steer(SteeringAircraft& aircraft, float altitude, float speed, float heading,
           float maximumBank, bool largeError, float climbRate, float dt);
void holdLevel(SteeringAircraft& aircraft, float heightError, float headingError, float dt);

}  // namespace aircraft
