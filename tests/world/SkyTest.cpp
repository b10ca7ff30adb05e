#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "services/frame/GameGlobals.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/sky/SkyLighting.h"

namespace {

constexpr float kLatitude = 35.0f;  // the Mediterranean
constexpr float kLongitude = 14.0f;

class SkyTest : public ::testing::Test {
 protected:
  void SetUp() override { CelestialObject::setWorld(&world); }
  void TearDown() override {
    delete sky;
    CelestialObject::deleteAll();
    CelestialObject::setWorld(nullptr);
  }

  // A flight on 21 June 1941 at the hour given, local time of the theatre.
  void start(int hours, int minutes = 0) {
    UTDateTime when;
    when.date.set(6, 21, 1941);
    when.time.set(hours, minutes, 0, 0);
    gameGlobals().setDateTime(when);
    sky = new SkyLighting;
    // Local seconds add longitude x 240; take the theatre's clock back so
    // that the hour asked for is the local one.
    UTTime clock;
    clock = when.time;
    clock.add(-int32_t(kLongitude * 240.0f * 1000.0f));
    CelestialObject::startSky(kLatitude, kLongitude, when.date, clock);
    step(0.001f);
    sky->lighting(true);
  }

  void step(float dt, const Point3F& viewer = Point3F(0.0f, 0.0f, 0.0f)) {
    CelestialObject::updateAll(dt, viewer);
  }

  EntityWorld world;
  SkyLighting* sky = nullptr;
};

TEST(SkyLight, LevelsAtTheirBoundaries) {
  struct Case {
    float e;
    float expected;
  } cases[] = {
      {93.0f, 1.0f}, {2.0f, 0.75f},   {0.0f, 0.5f + 0.25f * std::sqrt(0.5f)},
      {-2.0f, 0.5f}, {-11.25f, 0.0f}, {-40.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PlanetaryObject::lightLevelAt(c.e, 2.0f), c.expected, 1e-5f) << "e = " << c.e;
  // Continuous across the joins.
  for (float join : {2.0f, -2.0f, -11.25f})
    EXPECT_NEAR(PlanetaryObject::lightLevelAt(join + 1e-3f, 2.0f),
                PlanetaryObject::lightLevelAt(join, 2.0f), 1e-3f);
}

TEST(SkyLight, MoonPhaseEightShowsAsNew) {
  struct Case {
    float sun, moon;
    int phase;
  } cases[] = {{0, 0, 0},      {22.4f, 0, 0},  {22.6f, 0, 1}, {180, 0, 4},
               {337.4f, 0, 7}, {337.6f, 0, 0}, {359, 0, 0},   {10, 20, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Moon::phaseOf(c.sun, c.moon), c.phase) << c.sun << " " << c.moon;
  EXPECT_EQ(Moon::bitmapNameFor(0, false), "Moon00d.bmp");
  EXPECT_EQ(Moon::bitmapNameFor(7, true), "Moon07n.bmp");
}

TEST(SkyLight, SeasonsAndTheirDaylight) {
  struct Case {
    int month, day, season, start, end;
  } cases[] = {{6, 19, 3, 5, 19},  {6, 20, 0, 5, 19},  {9, 19, 0, 5, 19}, {9, 20, 1, 6, 18},
               {12, 19, 1, 6, 18}, {12, 20, 2, 7, 17}, {1, 1, 2, 7, 17},  {3, 20, 3, 5, 19}};
  for (const Case& c : cases) {
    const int season = CelestialObject::seasonOf(c.month, c.day);
    EXPECT_EQ(season, c.season) << c.month << "/" << c.day;
    EXPECT_EQ(CelestialObject::daylightStartHour(season), c.start);
    EXPECT_EQ(CelestialObject::daylightEndHour(season), c.end);
  }
}

TEST_F(SkyTest, TheSunStandsHighAtNoonAndLowAtMidnight) {
  start(12);
  const float noon = sky->getSun().getElevation();
  EXPECT_GT(noon, 60.0f);  // 90 - 35 + 23.5 at the solstice
  EXPECT_NEAR(sky->getSun().getLightLevel(), PlanetaryObject::lightLevelAt(noon + 3.0f, 2.0f),
              1e-6f);
  EXPECT_FALSE(sky->hasStars());
  delete sky;
  sky = nullptr;
  start(0);
  EXPECT_LT(sky->getSun().getElevation(), -20.0f);
  EXPECT_EQ(sky->getSun().getLightLevel(), 0.0f);
}

TEST_F(SkyTest, TheSunAndTheMoonKeepTheirPlaceAboutAMovingViewer) {
  start(16);
  const Point3F sunOffset = *sky->getSun().getPosition();
  const Point3F moonOffset = *sky->getMoon().getPosition();
  const float sunElevation = sky->getSun().getElevation();
  // The far corner of a theatre, high up, and a viewer west of the origin.
  const Point3F viewers[] = {
      {900000.0f, 700000.0f, 9000.0f}, {-40000.0f, 2500.0f, 150.0f}, {0.0f, 0.0f, 0.0f}};
  for (const Point3F& viewer : viewers) {
    step(0.001f, viewer);
    const std::pair<PlanetaryObject*, Point3F> bodies[] = {{&sky->getSun(), sunOffset},
                                                           {&sky->getMoon(), moonOffset}};
    for (auto [body, offset] : bodies) {
      const Point3F fromViewer = *body->getPosition() - viewer;
      // A few metres at 13,000 km: the float's own step there.
      EXPECT_NEAR(fromViewer.x, offset.x, 4.0f) << viewer.x;
      EXPECT_NEAR(fromViewer.y, offset.y, 4.0f) << viewer.x;
      EXPECT_NEAR(fromViewer.z, offset.z, 4.0f) << viewer.x;
    }
    EXPECT_FLOAT_EQ(sky->getSun().getElevation(), sunElevation);
  }
}

TEST_F(SkyTest, ADayOfFramesComesBackToTheSameSkyAndTime) {
  start(9, 30);
  const float angle = CelestialObject::getSkyAngle();
  const int32_t time = CelestialObject::getTimeOfDay().get();
  const double elapsed = CelestialObject::getElapsed();
  for (int i = 0; i < 1440; ++i) step(60.0f);
  EXPECT_NEAR(CelestialObject::getSkyAngle(), angle, 1e-3f);
  EXPECT_EQ(CelestialObject::getTimeOfDay().get(), time);
  EXPECT_EQ(gameGlobals().getDateTime().time.get(), time);
  EXPECT_DOUBLE_EQ(CelestialObject::getElapsed() - elapsed, 86400.0);
}

TEST_F(SkyTest, ElapsedSecondsMoveEveryFrame) {
  // Some 2e11 seconds since the calendar's day 0: a single-precision count
  // would not move by a frame of 10 ms.
  start(12);
  const double before = CelestialObject::getElapsed();
  step(0.01f);
  EXPECT_NEAR(CelestialObject::getElapsed() - before, 0.01, 1e-4);
}

TEST_F(SkyTest, APausedGameStopsTheClock) {
  start(12);
  const int32_t time = CelestialObject::getTimeOfDay().get();
  gameGlobals().setFlags(1);
  step(30.0f);
  gameGlobals().clearFlags(1);
  EXPECT_EQ(CelestialObject::getTimeOfDay().get(), time);
  step(30.0f);
  EXPECT_EQ(CelestialObject::getTimeOfDay().get(), time + 30000);
}

TEST_F(SkyTest, StarsComeOutAtDuskOnceAndGoAtDawn) {
  start(12);
  EXPECT_EQ(world.getClassCount(kClassCelestial), 2u);  // the sun and the moon
  CelestialObject::syncTimeOfDay(UTTime(23, 0, 0, 0).get());
  step(0.01f);
  sky->lighting(true);
  ASSERT_TRUE(sky->hasStars());
  EXPECT_EQ(world.getClassCount(kClassCelestial), 2u + SkyLighting::kStarCount);
  sky->lighting(true);  // still night: no second field of stars
  EXPECT_EQ(world.getClassCount(kClassCelestial), 2u + SkyLighting::kStarCount);
  EXPECT_TRUE(sky->getMoon().isNightMode());
  EXPECT_EQ(sky->getMoon().getBitmapName()[6], 'n');

  CelestialObject::syncTimeOfDay(UTTime(11, 0, 0, 0).get());
  step(0.01f);
  sky->lighting(true);
  EXPECT_FALSE(sky->hasStars());
  EXPECT_EQ(world.getClassCount(kClassCelestial), 2u);
  sky->lighting(true);
  EXPECT_FALSE(sky->getMoon().isNightMode());
}

TEST_F(SkyTest, StarsFollowTheSunAcrossDuskAt5DegreesBelow) {
  start(18);
  bool sawStars = false;
  // An evening in 30 s steps: the stars appear when the sun's elevation
  // passes -5 and not before.
  for (int i = 0; i < 480; ++i) {
    step(30.0f);
    sky->lighting(false);
    const float e = sky->getSun().getElevation();
    if (sky->hasStars()) {
      sawStars = true;
      EXPECT_LE(e, -5.0f + 0.5f);
    } else {
      EXPECT_GT(e, -5.0f - 0.5f);
    }
  }
  EXPECT_TRUE(sawStars);
}

TEST_F(SkyTest, TheLightFollowsTheSkyLevelWithinItsLimits) {
  start(12);
  const SkyLight& light = sky->getLight();
  EXPECT_FLOAT_EQ(light.directional, std::clamp(sky->getSkyLevel(), 0.1f, 0.85f));
  EXPECT_FLOAT_EQ(light.directional, 0.85f);
  EXPECT_FLOAT_EQ(light.ambient, std::max(0.85f * 0.25f, 0.2f));
  // The light comes down from the sun: pointing away from it, downwards.
  EXPECT_LT(light.direction.z, 0.0f);
  EXPECT_NEAR(
      sky->getSkyLevel(),
      std::min(sky->getSun().getLightLevel() + 0.2f * sky->getMoon().getLightLevel() + 0.05f, 1.0f),
      1e-6f);
}

TEST_F(SkyTest, TheSunGlowsAroundItsPlaceOnly) {
  start(12);
  const Sun& sun = sky->getSun();
  const float pitch = sun.getElevation() * 3.14159265f / 180.0f;
  const float heading = -sun.getAzimuth() * 3.14159265f / 180.0f;
  const float full = sun.getLightLevel() * sun.getLightLevel();
  EXPECT_NEAR(sun.glowToward(pitch, heading), full, 1e-5f);
  EXPECT_EQ(sun.glowToward(pitch - 1.5f, heading), 0.0f);  // far below it
  EXPECT_NEAR(sky->skyBrightnessAt(pitch, 0.0f, heading),
              0.91f * full + 0.09f * sky->getMoon().glowToward(pitch, heading), 1e-5f);
}

}  // namespace
