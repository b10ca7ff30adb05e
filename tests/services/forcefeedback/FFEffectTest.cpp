// Force feedback on a recording haptic device: the joystick's spring and
// slots, the limit of live effects, the units each setter sends, the device
// parameters of every effect kind, and the effects of a flight.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/forcefeedback/FFFlightEffects.h"
#include "services/forcefeedback/FFJoystick.h"
#include "tests/support/FakeHaptic.h"

namespace {

using plat::HapticEffect;

using testsupport::FakeHaptic;
using testsupport::HapticLog;

class FFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_shared<HapticLog>();
    joystick = FFSidewinder::Create(std::make_unique<FakeHaptic>(log));
    ASSERT_NE(joystick, nullptr);
  }
  const HapticEffect& sent(int id) { return log->effects.at(id); }
  int lastId() const { return log->nextId - 1; }

  std::shared_ptr<HapticLog> log;
  std::unique_ptr<FFSidewinder> joystick;
};

TEST_F(FFTest, CreateStartsACentringSpringWithTheActuatorsOff) {
  ASSERT_EQ(log->effects.size(), 1u);
  const HapticEffect& spring = sent(0);
  EXPECT_EQ(spring.kind, HapticEffect::Kind::Spring);
  EXPECT_EQ(spring.lengthMs, plat::kHapticInfinity);
  EXPECT_EQ(spring.button, 0u);
  for (int axis = 0; axis < 2; ++axis) {
    EXPECT_EQ(spring.rightCoefficient[axis], 16383);  // 50 %
    EXPECT_EQ(spring.leftCoefficient[axis], 16383);
    EXPECT_EQ(spring.center[axis], 0);
  }
  EXPECT_EQ(log->started, std::vector<int>{0});
  EXPECT_FALSE(log->actuators);
  EXPECT_EQ(log->autocenter, 0);
  EXPECT_EQ(joystick->liveEffects(), 0u);
  for (int s = 0; s < FFSidewinder::kSlots; ++s) EXPECT_EQ(joystick->slot(s), nullptr);
}

TEST(FFJoystickTest, NoDeviceMakesNoJoystick) { EXPECT_EQ(FFSidewinder::Create(nullptr), nullptr); }

TEST_F(FFTest, SettersClampAndScaleToHundredths) {
  FFConstantForceEffect* force =
      joystick->CreateConstantForceEffect(kFFInfinite, 0, 50, 0, 0, 0, 0, kFFNoTrigger);
  FFPeriodicEffect* sine =
      joystick->CreatePeriodicEffect(1, 10, 0, 50, 0, 0, 0, 0, 0, kFFNoTrigger);
  ASSERT_TRUE(force && sine);
  force->SetGain(0);
  EXPECT_EQ(force->GetGain(), 1);
  force->SetGain(150);
  EXPECT_EQ(force->GetGain(), 10000);
  force->SetDirection(400);
  EXPECT_EQ(force->GetDirection(), 36000);
  force->SetDuration(5);
  EXPECT_EQ(force->GetDuration(), 500u);
  force->SetMagnitude(-150);
  EXPECT_EQ(force->magnitude(), -10000);
  sine->SetPhase(720);
  EXPECT_EQ(sine->phase(), 35900);
  sine->SetOffset(-300);
  EXPECT_EQ(sine->offset(), -10000);
  sine->SetGain(0);  // the magnitude of a periodic effect
  EXPECT_EQ(sine->magnitude(), 1);
  sine->SetPeriod(12345.9);
  EXPECT_EQ(sine->period(), 12345u);
  EXPECT_EQ(FFPeriodicEffect::periodFromFrequency(10), 100000u);
  EXPECT_EQ(FFPeriodicEffect::periodFromFrequency(3), 333333u);
  joystick->SetSpringStiffness(2, 20);
  EXPECT_EQ(joystick->GetSpringStiffness(0), 7000);
  EXPECT_EQ(joystick->GetSpringStiffness(1), 7000);
  joystick->SetSpringOffset(1, 150);
  EXPECT_EQ(joystick->GetSpringOffset(1), 10000);
  EXPECT_EQ(joystick->GetSpringOffset(2), 0);
  joystick->ResetSpring(1);
  EXPECT_EQ(joystick->GetSpringOffset(1), 0);
  EXPECT_EQ(joystick->GetSpringStiffness(1), 5000);
  EXPECT_EQ(joystick->GetSpringStiffness(0), 7000);
  delete force;
  delete sine;
}

struct KindCase {
  const char* name;
  std::function<FFEffect*(FFSidewinder&)> make;
  HapticEffect::Kind kind;
  int32_t direction;
  uint32_t lengthMs;
  uint16_t button;
  int16_t strength;  // the level of a force, the magnitude of a sine
  uint16_t periodMs;
};

class FFEffectKinds : public FFTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FFEffectKinds, SendTheirParametersInTheDevicesUnits) {
  const KindCase& c = GetParam();
  FFEffect* effect = c.make(*joystick);
  ASSERT_NE(effect, nullptr);
  const HapticEffect& e = sent(lastId());
  EXPECT_EQ(e.kind, c.kind);
  EXPECT_EQ(e.direction, c.direction);
  EXPECT_EQ(e.lengthMs, c.lengthMs);
  EXPECT_EQ(e.button, c.button);
  EXPECT_EQ(c.kind == HapticEffect::Kind::Constant ? e.level : e.magnitude, c.strength);
  if (c.kind == HapticEffect::Kind::Sine) {
    EXPECT_EQ(e.periodMs, c.periodMs);
  }
  delete effect;
  EXPECT_EQ(log->effects.size(), 1u);  // only the spring is left
}

INSTANTIATE_TEST_SUITE_P(
    FF, FFEffectKinds,
    ::testing::Values(
        KindCase{"ConstantForce",
                 [](FFSidewinder& j) {
                   return j.CreateConstantForceEffect(kFFInfinite, 270, 100, 0, 0, 0, 0, -1);
                 },
                 HapticEffect::Kind::Constant, 27000, plat::kHapticInfinity, 0, 32767, 0},
        KindCase{"HalfForceForTwoSeconds",
                 [](FFSidewinder& j) {
                   return j.CreateConstantForceEffect(2000000, 90, -50, 0, 0, 0, 0, -1);
                 },
                 HapticEffect::Kind::Constant, 9000, 2000, 0, -16383, 0},
        KindCase{"Sine",
                 [](FFSidewinder& j) {
                   return j.CreatePeriodicEffect(1, 10, 180, 100, 0, 0, 0, 0, 0, -1);
                 },
                 HapticEffect::Kind::Sine, 18000, plat::kHapticInfinity, 0, 32767, 100},
        KindCase{"BuiltInEffectIsAShortShake",
                 [](FFSidewinder& j) {
                   return j.CreateROMEffect("{E84CD1A3-81FA-11D0-94AB-0080C74C7E95}", 0,
                                            kFFInfinite, 100, -1);
                 },
                 HapticEffect::Kind::Sine, 0, 200, 0, 32767, 20},
        KindCase{"SlotSineTriggeredByItsButton",
                 [](FFSidewinder& j) {
                   j.CreateSlotEffect(3, 40, 90, 25);
                   return j.slot(3);
                 },
                 HapticEffect::Kind::Sine, 9000, plat::kHapticInfinity, 4, 13106, 40},
        KindCase{"SlotForceWithoutFrequency",
                 [](FFSidewinder& j) {
                   j.CreateSlotEffect(0, 100, 0, 0);
                   return j.slot(0);
                 },
                 HapticEffect::Kind::Constant, 0, plat::kHapticInfinity, 1, 32767, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FFTest, TenLiveEffectsAtMostAndAReleaseMakesRoom) {
  std::vector<FFEffect*> made;
  for (int i = 0; i < 10; ++i)
    made.push_back(joystick->CreatePeriodicEffect(1, 10, 0, 100, 0, 0, 0, 0, 0, -1));
  for (FFEffect* e : made) ASSERT_NE(e, nullptr);
  EXPECT_EQ(joystick->CreateConstantForceEffect(kFFInfinite, 0, 100, 0, 0, 0, 0, -1), nullptr);
  EXPECT_EQ(joystick->CreateROMEffect("x", 0, kFFInfinite, 100, -1), nullptr);
  EXPECT_EQ(joystick->liveEffects(), 10u);
  EXPECT_TRUE(joystick->ReleaseEffect(made[0]));
  EXPECT_FALSE(joystick->ReleaseEffect(made[0]));  // released already
  EXPECT_EQ(joystick->liveEffects(), 9u);
  made.push_back(joystick->CreateConstantForceEffect(kFFInfinite, 0, 100, 0, 0, 0, 0, -1));
  EXPECT_NE(made.back(), nullptr);
  for (FFEffect* e : made) delete e;
  EXPECT_EQ(joystick->liveEffects(), 0u);
}

TEST_F(FFTest, ARefusedEffectIsNullAndCostsNothing) {
  log->refuse = true;
  EXPECT_EQ(joystick->CreatePeriodicEffect(1, 10, 0, 100, 0, 0, 0, 0, 0, -1), nullptr);
  joystick->SetConstantForce(50, 90);
  EXPECT_EQ(joystick->liveEffects(), 0u);
}

TEST_F(FFTest, SlotsOutOfRangeDoNothingAndAnOccupiedSlotIsReleasedFirst) {
  joystick->CreateSlotEffect(16, 100, 0, 10);
  joystick->CreateSlotEffect(-1, 100, 0, 10);
  EXPECT_EQ(log->effects.size(), 1u);
  joystick->CreateSlotEffect(5, 100, 0, 10);
  int first = lastId();
  joystick->CreateSlotEffect(5, 50, 0, 0);
  EXPECT_EQ(log->destroyed, std::vector<int>{first});
  EXPECT_EQ(joystick->liveEffects(), 1u);
  joystick->StopAll();
  EXPECT_EQ(joystick->slot(5), nullptr);
  EXPECT_EQ(joystick->liveEffects(), 0u);
  EXPECT_EQ(log->stopAlls, 1);
}

TEST_F(FFTest, TheConstantForceIsMadeOnceThenChanged) {
  joystick->SetConstantForce(50, 90);
  int id = lastId();
  EXPECT_EQ(log->started.back(), id);
  joystick->SetConstantForce(-20, 180);
  EXPECT_EQ(lastId(), id);
  EXPECT_EQ(sent(id).level, -6553);
  EXPECT_EQ(sent(id).direction, 18000);
}

TEST_F(FFTest, AnEffectOutlivingItsJoystickDoesNothing) {
  FFEffect* effect = joystick->CreatePeriodicEffect(1, 10, 0, 100, 0, 0, 0, 0, 0, -1);
  joystick.reset();
  EXPECT_TRUE(log->closed);
  EXPECT_TRUE(log->effects.empty());
  EXPECT_FALSE(effect->Start());
  effect->SetGain(50);
  delete effect;
}

TEST(FFFlight, SevenEffectsPerFlightOnOneJoystickForTheProgram) {
  auto log = std::make_shared<HapticLog>();
  int opens = 0;
  ffSetDeviceOpener([&] {
    ++opens;
    return std::make_unique<FakeHaptic>(log);
  });
  ASSERT_TRUE(ffCreateFlightEffects());
  for (int n = 0; n < kFFFlightEffects; ++n) ASSERT_NE(ffFlightEffect(n), nullptr) << n;
  EXPECT_EQ(ffJoystick()->liveEffects(), 7u);
  const int32_t directions[] = {0, 0, 27000, 18000, 27000, 18000, 0};
  for (int n = 0; n < kFFFlightEffects; ++n)
    EXPECT_EQ(ffFlightEffect(n)->GetDirection(), directions[n]) << n;

  std::vector<int> ids;
  for (const auto& [id, effect] : log->effects) ids.push_back(id);
  ffReleaseFlightEffects();
  // The second, fifth and sixth effects are stopped before everything stops.
  ASSERT_GE(log->stopped.size(), 3u);
  EXPECT_EQ(log->stopped[0], ids[2]);
  EXPECT_EQ(log->stopped[1], ids[5]);
  EXPECT_EQ(log->stopped[2], ids[6]);
  EXPECT_EQ(log->stopAlls, 1);
  EXPECT_EQ(log->effects.size(), 1u);  // the spring stays with the joystick
  EXPECT_EQ(ffFlightEffect(0), nullptr);
  ASSERT_NE(ffJoystick(), nullptr);
  EXPECT_EQ(ffJoystick()->GetSpringStiffness(0), 5000);

  ASSERT_TRUE(ffCreateFlightEffects());  // the next flight: the same joystick
  EXPECT_EQ(opens, 1);
  ffShutdown();
  EXPECT_TRUE(log->closed);
  EXPECT_EQ(ffJoystick(), nullptr);
  ffSetDeviceOpener({});
}

TEST(FFFlight, WithoutAJoystickAFlightHasNoEffects) {
  ffSetDeviceOpener([] { return std::unique_ptr<plat::HapticDevice>(); });
  EXPECT_FALSE(ffCreateFlightEffects());
  EXPECT_EQ(ffFlightEffect(0), nullptr);
  ffReleaseFlightEffects();
  ffShutdown();
  ffSetDeviceOpener({});
}

}  // namespace
