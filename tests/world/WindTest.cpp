#include <gtest/gtest.h>

#include <cmath>

#include "services/frame/GameGlobals.h"
#include "services/prefs/Preferences.h"
#include "tests/world/CountingRandom.h"
#include "world/wind/Wind.h"

namespace {

struct Wind : ::testing::Test {
  void SetUp() override {
    resetWind();
    CountingRandom::install(0.5f);
  }
  void TearDown() override {
    CountingRandom::uninstall();
    resetWind();
    GameGlobals::setSeason(0);
  }
};

TEST_F(Wind, LevelZeroDrawsTheTwoDirectionsOnlyAndOtherLevelsTwoSpeedsMore) {
  const int expected[] = {2, 4, 4, 4, 4};
  for (uint32_t level = 0; level < 5; ++level) {
    CountingRandom::draws = 0;
    setWindLevel(level);
    EXPECT_EQ(CountingRandom::draws, expected[level]) << level;
    EXPECT_EQ(getPreferenceUInt32(PREF_WIND_LEVEL), level + 1);
  }
}

TEST_F(Wind, SpeedsComeFromTheLevelsRanges) {
  // u = 0.5: the middle of each range; 300 and 100 mph at level 3.
  setWindLevel(3);
  const Point3F& a = getPrimaryWind();
  EXPECT_NEAR(std::hypot(a.x, a.y), 300 * 0.44704f, 1e-3f);
  EXPECT_EQ(a.z, 0);
  const Point3F& b = getSecondaryWind();
  EXPECT_NEAR(std::hypot(b.x, b.y), 75 * 0.44704f, 1e-3f);
  setWindLevel(0);
  EXPECT_EQ(getPrimaryWind().x, 0);
  EXPECT_EQ(getSecondaryWind().y, 0);
}

TEST_F(Wind, APreferenceOfZeroReadsAsMinusOneAndKeepsTheVectors) {
  setWindLevel(2);
  const Point3F before = getPrimaryWind();
  setPreferenceUInt32(PREF_WIND_LEVEL, 0);
  EXPECT_EQ(getWindLevel(), 0xFFFFFFFFu);
  EXPECT_EQ(getPrimaryWind().x, before.x);
  EXPECT_EQ(getPrimaryWind().y, before.y);
}

TEST_F(Wind, SeasonPickHappensOnceAndFollowsTheSeasonsBounds) {
  GameGlobals::setSeason(2);
  CountingRandom::value = 5.5f / 101;  // r = 5: still calm in winter
  initWindFromSeason();
  EXPECT_EQ(getWindLevel(), 0u);
  resetWind();
  CountingRandom::value = 6.5f / 101;  // r = 6
  initWindFromSeason();
  EXPECT_EQ(getWindLevel(), 1u);
  CountingRandom::draws = 0;
  initWindFromSeason();  // only the first call of a run
  EXPECT_EQ(CountingRandom::draws, 0);
}

}  // namespace
