// The aircraft object's weapon mounts on a generated shape: where they sit
// and point once aimed, firing guns and releasing stores, and the part fires.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "SimviewTestSupport.h"
#include "simview/objects/TDPlaneObject.h"

namespace {

using simviewtest::expectPoint;

// A gun row centred 2 m ahead with one gun 1 m to its right, a bomb under
// the centre, and a wing part for the fires.
const char* const kArmed =
    "shape armed.qzs\nmaterial m colour 1 unshaded\nnode root - 0 0 0\n"
    "node dummy_R_CGun00 root 0 2 0\nnode dummy_R_Gun0000 root 1 2 0\n"
    "node dummy_R_Bomb0000 root 0 0 -1\n"
    "node A_LTInnerWing root -2 0 0\nbox A_LTInnerWing A_LTInnerWing m size 2 1 0.2\n";

struct Mounts : simviewtest::GameData {
  TDPlaneObject* plane = nullptr;
  void SetUp() override {
    GameData::SetUp();
    addShape(kArmed, "armed.qzs");
    plane = new TDPlaneObject;
    ASSERT_TRUE(plane->loadShape("armed.qzs"));
    plane->update(0);
  }
  void TearDown() override {
    delete plane;
    GameData::TearDown();
  }
};

TEST_F(Mounts, AnAimedGunSitsOnItsRowAndPointsAtTheAimPoint) {
  Point3F position, direction;
  ASSERT_TRUE(plane->mountAim(0, 0, 0, position, direction));
  expectPoint(position, Point3F(1, 2, 0));  // straight ahead: the row is not turned
  for (const Point3F& aim : {Point3F(0, 1000, 0), Point3F(300, 400, 50), Point3F(-50, 10, -20)}) {
    EulerF angles;
    plane->placeMounts(aim, 0, 0, -1, &angles);
    ASSERT_TRUE(plane->mountAim(0, 0, 0, position, direction));
    EXPECT_NEAR(direction.len(), 1.0f, 1e-5f);
    Point3F towards = aim - position;
    towards.normalize();
    expectPoint(direction, towards);
    EXPECT_NEAR((position - Point3F(0, 2, 0)).len(), 1.0f, 1e-5f);  // turned about the row centre
    // The mount's rotation turns its forward axis along the direction.
    TMat3F turn;
    turn.identity().setRotation(angles);
    Point3F forward;
    mulPointByRotation(Point3F(0, 1, 0), turn, forward);
    expectPoint(forward, direction, 1e-4f);
  }
  plane->placeMounts(Point3F(0, 0, 0), 0, 0, -1, nullptr);  // no aim: nothing moves
  Point3F again;
  ASSERT_TRUE(plane->mountAim(0, 0, 0, again, direction));
  expectPoint(again, position);
}

TEST_F(Mounts, TheWorldPointIsTurnedWithTheAircraftButNotMoved) {
  plane->placeMounts(Point3F(0, 1000, 0), 0, 0, -1, nullptr);
  plane->setPosition(Point3F(500, 600, 700));
  plane->setTransform(Point3F(0, 0, 1.5707963f));  // nose to the west
  Point3F position, direction;
  ASSERT_TRUE(plane->getMountWorldPoint(0, 0, 0, position, direction, false));
  expectPoint(position, Point3F(-2, 1, 0), 1e-4f);
  EXPECT_NEAR(direction.x, -1.0f, 1e-3f);
  ASSERT_TRUE(plane->getMountWorldPoint(0, 0, 0, position, direction, true));
  expectPoint(position, Point3F(1, 2, 0), 1e-4f);
  Point3F centre;
  ASSERT_TRUE(plane->getMountLocalPoint(0, 0, 0, centre, true));
  expectPoint(centre, Point3F(0, 2, 0));
  EXPECT_FALSE(plane->getMountLocalPoint(1, 0, 0, centre, true));  // the bombs have no row node
}

TEST_F(Mounts, GunsFlashAndStoresGoWhenFired) {
  EXPECT_FALSE(plane->fireMount(0, 0, 0));  // not fitted
  EXPECT_FLOAT_EQ(plane->flashTime(0, 0, 0), 0.0f);
  EXPECT_TRUE(plane->setMountVisible(0, 0, 0, true));
  EXPECT_TRUE(plane->fireMount(0, 0, 0));
  EXPECT_FLOAT_EQ(plane->flashTime(0, 0, 0), 0.15f);
  plane->update(0.1f);
  EXPECT_NEAR(plane->flashTime(0, 0, 0), 0.05f, 1e-6f);
  plane->update(0.1f);
  EXPECT_FLOAT_EQ(plane->flashTime(0, 0, 0), 0.0f);
  EXPECT_TRUE(plane->fireMount(0, 0, 0));
  Point3F position, direction;
  ASSERT_TRUE(plane->getMountWorldPoint(0, 0, 0, position, direction, true));
  EXPECT_FLOAT_EQ(plane->flashTime(0, 0, 0), 0.0f);  // asking where it is ends the flash
  EXPECT_TRUE(plane->isMountVisible(0, 0, 0));

  EXPECT_TRUE(plane->setMountVisible(1, 0, 0, true));
  EXPECT_TRUE(plane->fireMount(1, 0, 0));
  EXPECT_FALSE(plane->isMountVisible(1, 0, 0));  // the bomb is gone
  EXPECT_FALSE(plane->fireMount(1, 0, 0));
  // Absent mounts and cells outside the grid.
  for (auto [kind, row, column] :
       {std::tuple{2, 0, 0}, std::tuple{0, 0, 1}, std::tuple{5, 0, 0}, std::tuple{-1, 0, 0},
        std::tuple{0, 20, 0}, std::tuple{0, 0, 16}}) {
    EXPECT_FALSE(plane->setMountVisible(kind, row, column, true));
    EXPECT_FALSE(plane->fireMount(kind, row, column));
    EXPECT_FALSE(plane->getMountWorldPoint(kind, row, column, position, direction, true));
  }
}

TEST_F(Mounts, APartFireIsKeptOncePerSideAndGoesWithARepair) {
  plane->setPartEffect(8, 0, true);
  plane->setPartEffect(8, 0, true);
  EXPECT_EQ(plane->partEffectCount(), 1);
  plane->setPartEffect(8, 2, true);
  plane->setPartEffect(12, 0, true);  // the shape has no outer wing
  EXPECT_EQ(plane->partEffectCount(), 2);
  plane->setPartEffect(8, 3, false);  // not there: nothing happens
  EXPECT_EQ(plane->partEffectCount(), 2);
  plane->setPartEffect(8, 0, false);
  EXPECT_EQ(plane->partEffectCount(), 1);
  plane->resetDamage();
  EXPECT_EQ(plane->partEffectCount(), 0);
}

}  // namespace
