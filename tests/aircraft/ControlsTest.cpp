#include <gtest/gtest.h>

#include "aircraft/cockpit/CockpitFeel.h"
#include "aircraft/controls/ControlLaws.h"

namespace {

using namespace controls;

TEST(ControlLaws, AxisCurveIsCubicAboutTheCentre) {
  const struct {
    float v, command;
  } cases[] = {{0.0f, -100.0f}, {0.25f, -12.5f}, {0.5f, 0.0f}, {0.75f, 12.5f}, {1.0f, 100.0f}};
  for (const auto& c : cases) EXPECT_NEAR(axisCommand(c.v), c.command, 1e-4f) << c.v;
  AxisMemory axis{-2.0f};
  EXPECT_TRUE(axis.take(0.3f));
  EXPECT_FALSE(axis.take(0.3f));  // the same position again changes nothing
  EXPECT_TRUE(axis.take(0.31f));
}

TEST(ControlLaws, ThrottleDeadBandAndFloor) {
  float last = 0.5f;
  EXPECT_FALSE(throttleAxisMoves(0.59f, last));
  EXPECT_FALSE(throttleAxisMoves(0.41f, last));
  EXPECT_EQ(last, 0.5f);
  EXPECT_TRUE(throttleAxisMoves(0.65f, last));
  EXPECT_EQ(last, 0.65f);
  float afterEngine = -2.0f;  // any engine action: the next event applies
  EXPECT_TRUE(throttleAxisMoves(0.95f, afterEngine));
  EXPECT_FLOAT_EQ(throttleFromAxis(1.0f), 10.0f);  // idle, not cut
  EXPECT_FLOAT_EQ(throttleFromAxis(0.0f), 100.0f);
  EXPECT_FLOAT_EQ(throttleFromAxis(0.3f), 70.0f);
}

TEST(ControlLaws, ThrottleKeys) {
  const struct {
    uint32_t action;
    float throttle, fraction;
  } cases[] = {
      {kDecreaseThrottle, 50, 0.49f}, {kDecreaseThrottle, 10, 0.1f},  {kDecreaseThrottle, 0, 0.1f},
      {kIncreaseThrottle, 50, 0.51f}, {kIncreaseThrottle, 100, 1.0f}, {kThrottle10, 80, 0.1f},
      {kThrottle10 + 4, 0, 0.5f},     {kFullThrottle, 0, 1.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(throttleKeyFraction(c.action, c.throttle), c.fraction, 1e-6f)
        << std::hex << c.action;
}

TEST(ControlLaws, AileronKeyAcceleratesAndCentresOnRelease) {
  KeyRamp aileron;
  aileron.accelerates = true;
  float command = 0.0f;
  aileron.press(-1.0f);
  const float expected[] = {-3, -7, -12, -22, -36, -51, -66, -81, -96, -100, -100};
  for (float e : expected) {
    aileron.step(0.05f, command);
    EXPECT_EQ(command, e);
  }
  aileron.release(command);
  EXPECT_EQ(command, 0.0f);
  EXPECT_EQ(aileron.direction, 0.0f);
}

TEST(ControlLaws, RudderKeyStepsEvenlyAndStaysOnRelease) {
  KeyRamp rudder;
  float command = 0.0f;
  rudder.press(1.0f);
  rudder.step(0.04f, command);  // not yet a step
  EXPECT_EQ(command, 0.0f);
  rudder.step(0.08f, command);  // 0.12 s: two steps, 0.02 s dropped
  EXPECT_EQ(command, 6.0f);
  EXPECT_EQ(rudder.timer, 0.0f);
  rudder.step(0.049f, command);
  EXPECT_EQ(command, 6.0f);
  rudder.release(command);
  EXPECT_EQ(command, 6.0f);
  rudder.step(1.0f, command);  // nothing held
  EXPECT_EQ(command, 6.0f);
}

TEST(ControlLaws, TrimsStopAtFive) {
  float trim = 4.8f;
  trim = trimmed(trim, true);
  EXPECT_FLOAT_EQ(trim, 5.0f);
  EXPECT_FLOAT_EQ(trimmed(trim, true), 5.0f);
  EXPECT_FLOAT_EQ(trimmed(-4.9f, false), -5.0f);
  EXPECT_FLOAT_EQ(trimmed(0.0f, false), -0.25f);
}

TEST(ControlLaws, GearAndFlapsRefuseToLowerAt180Mph) {
  EXPECT_TRUE(gearRefused(180.0f, true));
  EXPECT_FALSE(gearRefused(179.9f, true));
  EXPECT_FALSE(gearRefused(300.0f, false));  // raising always goes
  EXPECT_TRUE(flapsRefused(180.0f, 0));
  EXPECT_TRUE(flapsRefused(250.0f, -1));
  EXPECT_FALSE(flapsRefused(250.0f, 1));
  EXPECT_FALSE(flapsRefused(120.0f, 0));
}

TEST(CockpitFeel, StickSpringsStiffenWithSpeed) {
  const cockpit::StickStiffness at130 = cockpit::stickStiffness(130.0f);
  EXPECT_FLOAT_EQ(at130.pitch, 1.0f);
  EXPECT_NEAR(at130.roll, 1.0f / 9.0f, 1e-6f);
  EXPECT_FLOAT_EQ(cockpit::stickStiffness(500.0f).roll, 1.0f);
  EXPECT_EQ(cockpit::springValue(0.5f), 50);
  EXPECT_EQ(cockpit::springValue(3.0f), 100);
}

TEST(CockpitFeel, BuffetNearTheStallAngles) {
  const struct {
    float alpha, plus, minus, mph;
    bool active;
    float intensity, period;
  } cases[] = {
      {16, 16, -10, 85, true, 1.0f, 15},          // at the stall: full strength
      {13, 16, -10, 170, true, 0.5f * 4.0f, 15},  // half way into a window of 6
      {9.9f, 16, -10, 85, false, 0, 15},          // w+ is never above 6
      {21, 40, -10, 85, false, 0, 15},            //
      {-9, 16, -10, 85, true, 1.0f - 1.0f / 3.0f, 15},
      {16, 16, -10, 42.5f, true, 0.25f, 15 - 42.5f * 25 / 85},
      {5, 4, -2, 85, true, 1.0f - 1.0f / 3.0f, 15},  // w+ at least 3
  };
  for (const auto& c : cases) {
    const cockpit::Buffet b = cockpit::buffetFor(c.alpha, c.plus, c.minus, c.mph);
    EXPECT_EQ(b.active, c.active) << c.alpha;
    EXPECT_NEAR(b.intensity, c.intensity, 1e-5f) << c.alpha;
    EXPECT_NEAR(b.period, c.period, 1e-5f) << c.alpha;
  }
  const cockpit::BuffetEffects e = cockpit::buffetEffects(1.4f, 0.2f, 80.0f);
  EXPECT_EQ(e.period, 50.0f);
  EXPECT_FLOAT_EQ(e.gain, 60.0f);
  EXPECT_FLOAT_EQ(e.firstOffset, -40.0f);
  EXPECT_FLOAT_EQ(e.secondOffset, 40.0f);
  const cockpit::Jolt j = cockpit::joltSettings(400.0f, 0.0f, 2.0f);
  EXPECT_EQ(j.gain, 100);
  EXPECT_FLOAT_EQ(j.direction, 41.0f);
  EXPECT_FLOAT_EQ(j.duration, 25000.0f);
  EXPECT_FLOAT_EQ(cockpit::joltSettings(90.0f, 3000.0f, 0.5f).duration, 25000.0f);
  EXPECT_FLOAT_EQ(cockpit::joltSettings(90.0f, 100.0f, 0.5f).duration, 1000.0f);
}

TEST(CockpitFeel, MufflingByThePilotsState) {
  cockpit::SoundMuffling muffling;
  cockpit::PilotHearing pilot;
  EXPECT_EQ(muffling.update(0.02f, pilot), 1.0f);          // first frame: full level
  EXPECT_EQ(muffling.update(0.02f, pilot), std::nullopt);  // nothing changed
  pilot.gTolerance = 2.0f;                                 // ((1 - 0.5) / 1.5)^2 = 1/9
  EXPECT_NEAR(*muffling.update(0.02f, pilot), 1.0f - 1.0f / 9.0f, 1e-6f);
  pilot.hypoxic = true;
  pilot.hypoxiaTimer = 0.5f;  // h = 0.75
  EXPECT_NEAR(*muffling.update(0.02f, pilot), 0.25f, 1e-6f);
  pilot.unconscious = true;
  EXPECT_EQ(muffling.update(0.02f, pilot), 0.0f);
  pilot.dead = true;  // death restores the full level
  EXPECT_EQ(muffling.update(0.02f, pilot), 1.0f);
  pilot.paused = true;
  EXPECT_EQ(muffling.update(0.02f, pilot), 1.0f);
  EXPECT_EQ(muffling.update(0.02f, pilot), std::nullopt);
}

TEST(CockpitFeel, InjuryBeatsWithTheHeart) {
  cockpit::SoundMuffling muffling;
  cockpit::PilotHearing pilot;
  pilot.injury = 0.5f;
  // Phase 0.5 x 1 s x 180 = 90 degrees: a = 0.5 x (0.5 x 1 + 0.5) = 0.5.
  EXPECT_NEAR(*muffling.update(1.0f, pilot), 0.5f, 1e-5f);
  EXPECT_NEAR(muffling.heartbeatPhase(), 90.0f, 1e-4f);
  // 180 degrees: a = 0.5 x 0.5 = 0.25.
  EXPECT_NEAR(*muffling.update(1.0f, pilot), 0.75f, 1e-4f);
  muffling.update(2.0f, pilot);  // 360 wraps to 0
  EXPECT_NEAR(muffling.heartbeatPhase(), 0.0f, 1e-3f);
}

}  // namespace
