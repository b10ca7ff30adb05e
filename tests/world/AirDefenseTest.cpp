#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/FakeWorldNetLink.h"
#include "tests/world/TestEntities.h"
#include "world/airdefense/AirTargeting.h"
#include "world/airdefense/FlakShells.h"
#include "world/airdefense/GunControl.h"
#include "world/entity/ObjectClass.h"
#include "world/link/WorldNetLink.h"

namespace {

constexpr uint8_t kAxis = 0;
constexpr uint8_t kAllies = 2;

struct Placed : Entity {
  Placed(uint32_t objectClass, uint8_t side, Point3F at, Point3F velocity = {0, 0, 0})
      : Entity(objectClass, 0, 0, 0) {
    setSide(side);
    setPosition(at);
    setVelocity(velocity);
  }
};

std::vector<FlakShot> shots;
bool keepShot(const FlakShot& shot) {
  shots.push_back(shot);
  return true;
}

Point3F viewerAt{0, 0, 0};
float fromViewer(const Point3F& p) {
  const Point3F d = p - viewerAt;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

struct AirDefense : ::testing::Test {
  testsupport::FakeWorldNetLink net;
  EntityWorld world;
  std::vector<std::unique_ptr<Placed>> owned;

  void SetUp() override {
    shots.clear();
    viewerAt = {0, 0, 0};
    setFlakShellMaker(keepShot);
    singlePlayer(true);
  }
  void TearDown() override {
    setFlakShellMaker(nullptr);
    for (auto& e : owned) world.remove(e.get(), true);
  }
  void singlePlayer(bool single) { net.singlePlayer = single; }
  Placed& place(uint32_t objectClass, uint8_t side, Point3F at, Point3F velocity = {0, 0, 0}) {
    owned.push_back(std::make_unique<Placed>(objectClass, side, at, velocity));
    world.add(owned.back().get());
    return *owned.back();
  }
  Placed& aircraft(uint8_t side, Point3F at, Point3F velocity = {0, 0, 0}) {
    return place(kClassAircraft, side, at, velocity);
  }
  Placed& gun(uint8_t side = kAxis) { return place(kClassAirDefense, side, {0, 0, 0}); }
};

TEST_F(AirDefense, TheEngagementZoneNeedsHeightGrowingWithDistance) {
  struct Case {
    float horizontal, height;
    bool inside;
  };
  const Case cases[] = {
      {1000, 108, true},  {1000, 106, false}, {1000, -108, true},   // below counts too
      {6000, 300, false}, {6000, 365, true},  {6036, 3000, false},  // beyond the range
  };
  Placed& site = gun();
  for (const Case& c : cases) {
    Placed target(kClassAircraft, kAllies, {c.horizontal, 0, c.height});
    EXPECT_EQ(inEngagementZone(site, target, kFlakRange), c.inside)
        << c.horizontal << " m out, " << c.height << " m up";
  }
}

TEST_F(AirDefense, TheFiringSolutionLeadsByTheShellsFlightAndFall) {
  Placed& site = gun();
  const Point3F v{100, 0, 5};
  Placed& target = aircraft(kAllies, {0, 1000, 1000}, v);
  const double lead = 2.0;
  const FiringSolution aim = aimAt(site, target, float(lead), 2700.0f);
  double x = 0 + 100 * lead, y = 1000, z = 1000 + 5 * lead;
  const double t = std::sqrt(x * x + y * y + z * z) / (2700.0 * 0.3048);
  x += 100 * t;
  z += 5 * t;
  EXPECT_NEAR(aim.altitudeFeet, z * 3.28083, 0.05);
  z += 4.903317 * t * t;
  EXPECT_NEAR(aim.pitchDeg, std::atan2(z, std::hypot(x, y)) * 180 / M_PI, 1e-3);
  EXPECT_NEAR(aim.headingDeg, std::atan2(x, y) * 180 / M_PI, 1e-3);
}

TEST_F(AirDefense, TargetsAreEnemiesInTheWindowWithNoFriendCloseBy) {
  Placed& site = gun(kAxis);
  const TargetWindow window{kFlakRange, 15, 70, 135, nullptr};
  Placed& far = aircraft(kAllies, {3000, 0, 2500});
  EXPECT_EQ(findTarget(world, site, window, fromViewer), &far);
  Placed& nearer = aircraft(kAllies, {0, 2000, 2000});
  EXPECT_EQ(findTarget(world, site, window, fromViewer), &nearer);
  aircraft(kAxis, {-4000, 0, 3000});  // a friend in the window is no target
  EXPECT_EQ(findTarget(world, site, window, fromViewer), &nearer);
  // A friendly fighter beside the nearer bomber spares it.
  aircraft(kAxis, {0, 2200, 2000});
  EXPECT_EQ(findTarget(world, site, window, fromViewer), &far);
  // Behind the gun (bearing 180) or too low in the sky: none.
  Placed& behind = aircraft(kAllies, {0, -800, 1500});
  EXPECT_NE(findTarget(world, site, window, fromViewer), &behind);
  // A gun far from the viewer chooses nothing.
  viewerAt = {0, 6000, 0};
  EXPECT_EQ(findTarget(world, site, window, fromViewer), nullptr);
}

TEST_F(AirDefense, RepeatedRetargetsLeaveOneReferenceAndLosingTheTargetNone) {
  Placed& site = place(kClassVehicles, kAxis, {0, 0, 0});
  Placed& bomber = aircraft(kAllies, {0, 2000, 2000});
  const GunSkills skills{0.36f, 0.6f};
  {
    VehicleGunControl control(&site);
    for (int i = 0; i < 4; ++i) control.retarget(world, site, skills, fromViewer);
    EXPECT_EQ(control.target(), &bomber);
    EXPECT_EQ(bomber.getReferenceCount(), 1u);
    // The first-shot delay and an interval of 17.5 - 3.6 = 13.9 s after it.
    EXPECT_FLOAT_EQ(control.reloadTimer(), 20.0f - 6.0f);
    EXPECT_FLOAT_EQ(control.retargetTimer(), 14.0f + 13.9f);
    bomber.setPosition({0, 9000, 2000});  // out of range
    control.retarget(world, site, skills, fromViewer);
    EXPECT_EQ(control.target(), nullptr);
    EXPECT_EQ(bomber.getReferenceCount(), 0u);
    bomber.setPosition({0, 2000, 2000});
    control.retarget(world, site, skills, fromViewer);
  }
  EXPECT_EQ(bomber.getReferenceCount(), 0u);  // the control's end releases it
}

TEST_F(AirDefense, AVehicleFarFromTheViewerDropsItsTarget) {
  Placed& site = place(kClassVehicles, kAxis, {0, 0, 0});
  aircraft(kAllies, {0, 2000, 2000});
  VehicleGunControl control(&site);
  control.retarget(world, site, {0.36f, 0.6f}, fromViewer);
  ASSERT_NE(control.target(), nullptr);
  viewerAt = {6000, 0, 0};
  control.retarget(world, site, {0.36f, 0.6f}, fromViewer);
  EXPECT_EQ(control.target(), nullptr);
}

TEST_F(AirDefense, TheVehicleFiresAtTheCappedAimWithTheShellSpeedInMetres) {
  Placed& site = place(kClassVehicles, kAxis, {0, 0, 0});
  // Steeply above and climbing fast: the aim comes out above 70 degrees.
  aircraft(kAllies, {0, 400, 1000}, {0, 0, 150});
  VehicleGunControl control(&site);
  const GunSkills skills{0.36f, 0.6f};
  float t = 0;
  while (shots.empty() && t < 60) {
    control.step(world, site, 0.1f, skills, fromViewer);
    t += 0.1f;
  }
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].kind, 3);
  EXPECT_FLOAT_EQ(shots[0].speed, 822.96f);
  EXPECT_NEAR(shots[0].rotation.x, 70.0f * 0.017453293f, 1e-5f);
  EXPECT_FLOAT_EQ(shots[0].muzzle.z, 4.572f);
  EXPECT_FALSE(shots[0].zeroFuse);
  EXPECT_FLOAT_EQ(control.reloadTimer(), 5.0f - 3.5f * 0.36f);  // 3.74 s
}

// A bomber crossing at 100 m/s: each shot leads it by the shell's flight from
// the moment it is fired (the flak gun's within its spread of 2 - 0.36 degrees),
// not by the time since the gun took it as its target.
TEST_F(AirDefense, EachShotIsAimedWhenItIsFired) {
  const GunSkills skills{0.36f, 0.6f};
  const float spread[] = {0.0f, 2.0f - skills.gunnery};
  for (int flak = 0; flak < 2; ++flak) {
    shots.clear();
    Placed& site = place(flak ? kClassAirDefense : kClassVehicles, kAxis, {0, 0, 0});
    Placed& bomber = aircraft(kAllies, {-4000, 2500, 2000}, {100, 0, 0});
    FlakGunControl flakGun(&site);
    VehicleGunControl vehicleGun(&site);
    FiringSolution expected{};
    for (int i = 0; i < 600 && shots.empty(); ++i) {
      bomber.setPosition(*bomber.getPosition() + bomber.getVelocity() * 0.1f);
      expected = aimAt(site, bomber, 0.0f, 2700.0f);
      if (flak)
        flakGun.step(world, site, 0.1f, skills, fromViewer);
      else
        vehicleGun.step(world, site, 0.1f, skills, fromViewer);
    }
    ASSERT_EQ(shots.size(), 1u) << "flak " << flak;
    const float heading = -shots[0].rotation.z / 0.017453293f;
    const float pitch = shots[0].rotation.x / 0.017453293f;
    EXPECT_LE(std::fabs(heading - expected.headingDeg), spread[flak] + 1e-3f) << "flak " << flak;
    EXPECT_LE(std::fabs(pitch - expected.pitchDeg), spread[flak] + 1e-3f) << "flak " << flak;
    if (!flak) {
      EXPECT_FLOAT_EQ(shots[0].burstAltitudeFeet, expected.altitudeFeet);
    }
    bomber.setPosition({0, 90000, 2000});  // out of the next gun's way
  }
}

TEST_F(AirDefense, GunsFireInSinglePlayerAndTeamGamesOnly) {
  struct Case {
    bool single;
    uint32_t gameType;
    bool fires;
  };
  const Case cases[] = {{true, 0, true}, {false, 1, true}, {false, 0, false}, {false, 2, false}};
  for (const Case& c : cases) {
    shots.clear();
    singlePlayer(c.single);
    net.type = c.gameType;
    Placed& site = gun(kAxis);
    aircraft(kAllies, {0, 2000, 2000});
    FlakGunControl control(&site);
    for (int i = 0; i < 600; ++i) control.step(world, site, 0.1f, {0.36f, 0.6f}, fromViewer);
    EXPECT_EQ(!shots.empty(), c.fires) << "single " << c.single << " type " << c.gameType;
    if (c.fires) {
      EXPECT_EQ(shots[0].kind, 4);
      EXPECT_TRUE(shots[0].zeroFuse);
      EXPECT_FLOAT_EQ(shots[0].speed, 822.96f);
    }
    control.releaseTarget();
  }
}

}  // namespace
