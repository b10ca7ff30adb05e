#include <gtest/gtest.h>

#include "aircraft/fuel/FuelSystem.h"
#include "aircraft/gear/AC_Gear.h"
#include "aircraft/pilot/PilotCondition.h"
#include "tests/aircraft/FlightFixtures.h"

namespace {

using aircraft::AircraftSpecsRecord;

AircraftSpecsRecord withTanks(std::initializer_list<float> capacities) {
  AircraftSpecsRecord r{};
  for (float c : capacities) r.tankCapacityLb[r.tankCount++] = c;
  return r;
}

TEST(Fuel, AnEmptyTanksShortfallPassesToTheNextUntilTheLastIsDry) {
  flighttest::QuietPreferences prefs;
  aircraft::FuelSystem fuel(withTanks({100.0f, 100.0f, 100.0f}));
  fuel.fillTanks();
  fuel.tank(1).fuel = 0.0f;
  EXPECT_TRUE(fuel.consume(1.0f, 150.0f));  // 50 each; the middle one's 50 from the last
  EXPECT_EQ(fuel.tank(0).fuel, 50.0f);
  EXPECT_EQ(fuel.tank(2).fuel, 0.0f);
  EXPECT_FALSE(fuel.consume(1.0f, 90.0f));  // 30 each: only 30 of the 90 is there
  EXPECT_EQ(fuel.tank(0).fuel, 20.0f);
  EXPECT_NEAR(fuel.percentFull(), 20.0f / 3.0f, 1e-4f);
}

TEST(Fuel, ATypeWithoutTanksCarriesNoFuel) {
  flighttest::QuietPreferences prefs;
  aircraft::FuelSystem fuel(withTanks({}));
  fuel.fillTanks();
  EXPECT_FALSE(fuel.consume(1.0f, 1.0f));
  EXPECT_EQ(fuel.percentFull(), 0.0f);
}

TEST(Fuel, UnlimitedFuelNeverLowersTheTanksButLeaksStillNeedFuelOnBoard) {
  flighttest::QuietPreferences prefs;
  setPreferenceUInt32(PREF_NO_FUEL_BURN, 1);
  aircraft::FuelSystem fuel(withTanks({40.0f, 60.0f}));
  fuel.fillTanks();
  fuel.tank(0).leakRate = 5.0f;
  EXPECT_TRUE(fuel.consume(1.0f, 1000.0f));
  EXPECT_EQ(fuel.recount(), 100.0f);
}

TEST(Fuel, MoreThanSixTanksInARecordMakeSix) {
  AircraftSpecsRecord r = withTanks({1, 2, 3, 4, 5, 6});
  r.tankCount = 9;
  aircraft::FuelSystem fuel(r);
  EXPECT_EQ(fuel.getTankCount(), 6);
  EXPECT_EQ(fuel.getCapacity(), 21.0f);
}

AircraftSpecsRecord gearOf(int legs) {
  AircraftSpecsRecord r{};
  r.gearLegCount = legs;
  for (auto& leg : r.gearLegs) leg = {2.0f, 3.0f, 1.0f};  // 2 s travel after a 1 s delay
  return r;
}

TEST(Gear, ALegWaitsItsDelayAndAReversalWaitsItAgain) {
  aircraft::AC_Gear gear(gearOf(3));
  gear.toggle();  // down
  const float afterEachHalfSecond[] = {0.0f, 0.0f, 0.25f, 0.5f};
  for (float expected : afterEachHalfSecond) {
    gear.update(0.5f);
    EXPECT_FLOAT_EQ(gear.getLegPosition(0), expected);
  }
  gear.toggle();  // up again while moving: the delay restarts
  const float back[] = {0.5f, 0.5f, 0.25f, 0.0f};
  for (float expected : back) {
    gear.update(0.5f);
    EXPECT_FLOAT_EQ(gear.getLegPosition(2), expected);
  }
  gear.update(0.5f);
  EXPECT_TRUE(gear.isSettled());
  EXPECT_EQ(gear.leg(1).state, aircraft::LegState::Up);
}

TEST(Gear, LegCountDecidesTheMeanAndMissingLegsReadDown) {
  aircraft::AC_Gear two(gearOf(2));
  two.setStateImmediate(true);
  two.leg(1).position = 0.5f;
  EXPECT_EQ(two.getLegPosition(2), 1.0f);
  EXPECT_EQ(two.getMeanPosition(), 0.75f);
  aircraft::AC_Gear none(gearOf(0));
  none.toggle();
  none.update(0.1f);
  EXPECT_TRUE(none.isSettled());
  EXPECT_EQ(none.getMeanPosition(), 0.0f);
}

TEST(Pilot, AnInjuryOfExactlyAHalfDoesNotBleedJustAboveItDoes) {
  aircraft::PilotCondition half, more;
  half.injury = 0.5f;
  more.injury = 0.51f;
  half.update(1.0f, 1.0f, false, false, 0.0f, false);
  more.update(1.0f, 1.0f, false, false, 0.0f, false);
  EXPECT_EQ(half.injury, 0.5f);
  EXPECT_NEAR(more.injury - 0.51f, 0.0128f, 1e-4f);
  aircraft::PilotCondition dying;
  dying.injury = 0.999f;
  EXPECT_TRUE(dying.update(1.0f, 1.0f, true, false, 0.0f, false));
  EXPECT_TRUE(dying.dead);
  EXPECT_FALSE(dying.update(1.0f, 1.0f, true, false, 0.0f, false));  // once only
}

TEST(Pilot, APullBeyondTheToleranceBlacksOutAfterTheOnsetTime) {
  flighttest::QuietPreferences prefs;  // random draws of 0: the shortest blackout
  aircraft::PilotCondition p;
  p.update(0.25f, 10.0f, false, true, 0.0f, false);
  EXPECT_FALSE(p.unconscious);
  p.update(0.25f, 10.0f, false, true, 0.0f, false);
  ASSERT_TRUE(p.unconscious);
  EXPECT_NEAR(p.timer, 9.0f / p.tolerance, 1e-5f);
  EXPECT_LT(p.tolerance, 9.0f);
  const float outFor = p.timer;
  p.update(outFor - 0.01f, 1.0f, false, true, 0.0f, false);
  EXPECT_TRUE(p.unconscious);
  p.update(0.02f, 1.0f, false, true, 0.0f, false);
  EXPECT_FALSE(p.unconscious);
}

TEST(Pilot, SustainedSixGWearsTheToleranceSlowlyAndRecoveryStopsBelowTheInjuryCap) {
  aircraft::PilotCondition p;
  p.update(1.0f, 6.0f, false, true, 0.0f, false);
  EXPECT_NEAR(p.tolerance, 9.0f - (3.5f / 9.0f) * (3.5f / 9.0f) * 9.0f * 0.75f, 1e-4f);
  p.injury = 0.25f;
  for (int i = 0; i < 2000; ++i) p.update(0.1f, 1.0f, false, true, 0.0f, false);
  EXPECT_LE(p.tolerance, 0.8f * 9.0f);
  EXPECT_GT(p.tolerance, 0.79f * 9.0f);
}

}  // namespace
