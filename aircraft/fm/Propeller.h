#pragma once
// A blade-element propeller taken at three-quarter radius, and the
// constant-speed governor that sets its blade pitch.

#include <cstdint>

namespace aircraft {

struct FMParameters;

class FMPropeller {
 public:
  FMPropeller() = default;
  explicit FMPropeller(const FMParameters& p);
  virtual ~FMPropeller() = default;

  // Inflow speed ft/s, revolutions per second, air density in slugs/ft³.
  virtual void step(float inflowFps, float revsPerSecond, float density);

  int32_t bladeCount = 2;
  float chord = 0.825f;    // ft
  float diameter = 8.25f;  // ft
  float minimumPitch = 20.0f, maximumPitch = 40.0f;
  float pitch = 30.0f;            // blade degrees
  float governorRpm = 10.0f;      // of the propeller shaft
  float freeAreaFraction = 0.5f;  // of the disc not behind spinner and cowling
  float damage = 0.0f;            // 0..1
  float absorbedPower = 0.0f;     // ft·lb/s
  float thrust = 0.0f;            // lb
  float torqueForce = 0.0f;
  float inducedFps = 0.0f;  // the speed the disc adds to the air through it
};

class FMConstantSpeedPropeller : public FMPropeller {
 public:
  using FMPropeller::FMPropeller;
  // Moves the pitch toward the governor's speed by a step that grows with the
  // error (not with the time step), then runs the propeller.
  void step(float inflowFps, float revsPerSecond, float density) override;
  void govern(float inflowFps, float revsPerSecond);
};

// The blade lift and drag coefficients at a blade angle of attack (radians)
// for an aspect ratio given by diameter and chord.
struct BladeCoefficients {
  float lift, drag;
};
BladeCoefficients bladeCoefficients(float angleRadians, float diameter, float chord);

}  // namespace aircraft
