#include <gtest/gtest.h>

#include "aircraft/specs/AircraftSpecs.h"
#include "aircraft/steering/Steering.h"

namespace {

using aircraft::SteeringControls;
using aircraft::SteeringView;

// An aircraft the steering sees through its interface alone.
struct FakeAircraft : aircraft::SteeringAircraft {
  aircraft::AircraftSpecsRecord type{};
  SteeringView view{};
  SteeringControls controls;

  FakeAircraft() {
    type.referenceSpeedMph = 200.0f;
    type.positiveLoadLimit = 8.0f;
    view.altitudeFeet = 5000.0f;
    view.airspeedMph = 200.0f;
    view.pilotTolerance = 9.0f;
  }
  const aircraft::AircraftSpecsRecord& steeringType() const override { return type; }
  SteeringView steeringView() const override { return view; }
  SteeringControls& steeringControls() override { return controls; }
};

TEST(Steering, NearTheTargetOnlyTheFineHoldRuns) {
  FakeAircraft ac;
  ac.view.bankDegrees = 4.0f;
  ac.controls.elevator = 10.0f;
  aircraft::flyToward(ac, 5050.0f, 200.0f, 0.5f, 30.0f, 0.1f);
  EXPECT_EQ(ac.controls.throttle, 100.0f);
  EXPECT_NEAR(ac.controls.aileron, -5.0f * 4.0f * 0.1f, 1e-5f);
  EXPECT_NEAR(ac.controls.elevator, 10.0f + (5.0f - 10.0f) * 0.1f, 1e-5f);
  EXPECT_NEAR(ac.controls.rudder, 1.0f, 1e-5f);  // 2 x the half-degree error
}

TEST(Steering, TheClimbRateIsClampedAndTheTrimFollowsIt) {
  struct Case {
    float heightError, trimAfterOneSecond;
  } const cases[] = {
      {1000.0f, 5.0f},     // at most 500 ft/min up: 500 x 0.01
      {-1000.0f, -12.0f},  // 1200 ft/min down
  };
  for (const Case& c : cases) {
    FakeAircraft ac;
    ac.view.headingDegrees = 90.0f;  // far off heading: no fine hold
    aircraft::flyToward(ac, 5000.0f + c.heightError, 200.0f, 0.0f, 30.0f, 1.0f);
    EXPECT_NEAR(ac.controls.elevatorTrim, c.trimAfterOneSecond, 1e-4f) << c.heightError;
  }
}

TEST(Steering, ANonAerobaticTypeCompensatesLiftForThirtyDegreesOfBankAtMost) {
  struct Case {
    int aerobatic;
    float elevator;
  } const cases[] = {{0, 15.0f}, {1, 30.0f}};
  for (const Case& c : cases) {
    FakeAircraft ac;
    ac.type.aerobatic = c.aerobatic;
    ac.view.bankDegrees = 60.0f;
    ac.view.headingDegrees = 90.0f;
    aircraft::steer(ac, 5000.0f, 200.0f, 0.0f, 60.0f, false, 0.0f, 0.1f);
    EXPECT_NEAR(ac.controls.elevator, c.elevator, 1e-4f) << c.aerobatic;
  }
}

TEST(Steering, OverTheLoadLimitTheElevatorAndItsTrimLetGo) {
  FakeAircraft ac;
  ac.view.headingDegrees = 90.0f;
  ac.view.loadFactor = 7.0f;  // over 0.75 x 9
  ac.controls.elevatorTrim = 10.0f;
  ac.type.altitudeGain = 1.0f;
  aircraft::flyToward(ac, 9000.0f, 200.0f, 0.0f, 30.0f, 0.1f);
  EXPECT_EQ(ac.controls.elevator, 0.0f);
  EXPECT_EQ(ac.controls.elevatorTrim, 0.0f);
}

}  // namespace
