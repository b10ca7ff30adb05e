// The engine's voice: the loop each kind of engine plays, and its pitch and
// loudness over the engine's speeds.

#include <gtest/gtest.h>

#include "aircraft/entity/EngineSound.h"
#include "services/sound/Sound.h"

namespace {

using aircraft::EngineKind;

constexpr float kRated = 2600.0f, kR = 1.0f / (2.0f * kRated);

TEST(EngineSound, EachKindOfEnginePlaysALoopOfItsOwn) {
  EXPECT_EQ(aircraft::engineKindOf(9, 1), EngineKind::Radial);   // Fw 190
  EXPECT_EQ(aircraft::engineKindOf(17, 1), EngineKind::InLine);  // Bf 109 E
  EXPECT_EQ(aircraft::engineKindOf(23, 2), EngineKind::Twin);    // Beaufighter
  EXPECT_EQ(aircraft::engineKindOf(12, 3), EngineKind::Twin);    // Ju 52, three of them
  EXPECT_STRNE(aircraft::engineLoopFile(EngineKind::InLine),
               aircraft::engineLoopFile(EngineKind::Radial));
  EXPECT_STRNE(aircraft::engineLoopFile(EngineKind::Radial),
               aircraft::engineLoopFile(EngineKind::Twin));
}

struct SpeedCase {
  float rpm, scale;
};

class EnginePitch : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(EnginePitch, RisesWithTheEnginesSpeed) {
  EXPECT_NEAR(aircraft::engineFrequencyScale(GetParam().rpm, kR), GetParam().scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EngineSound, EnginePitch,
                         ::testing::Values(SpeedCase{0, 1.3f}, SpeedCase{kRated / 2, 1.55f},
                                           SpeedCase{kRated, 1.8f}, SpeedCase{kRated * 20, 5.0f}));

TEST(EngineSound, IsLouderAtFullPowerThanTickingOver) {
  const float idle = aircraft::engineAttenuation(kRated * 0.25f, kR);
  const float cruise = aircraft::engineAttenuation(kRated * 0.7f, kR);
  const float full = aircraft::engineAttenuation(kRated, kR);
  EXPECT_GT(idle, cruise);
  EXPECT_GT(cruise, full);
  EXPECT_NEAR(full, sfxAttenuationOfGain(aircraft::kEngineVoiceGain), 1e-5f);
  EXPECT_EQ(aircraft::engineAttenuation(kRated * 3, kR), full);
  // Ticking over it is quieter by some 8 dB, never silent.
  EXPECT_NEAR((idle - full) * 100.0f, 8.0f, 1.5f);
}

}  // namespace
