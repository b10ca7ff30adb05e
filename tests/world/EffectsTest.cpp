/*
 * Steps explosions, smoke, blast rings, debris and fires by hand and checks when each one ends and
 * what it leaves behind. A step() that returns true means the effect is finished, and updateAll()
 * takes finished ones out of the world. Fake displays replace the real shapes: their static flags
 * and counters set whether an animation loops and tell how many objects were queued for drawing. A
 * flat ground of a chosen height decides where rings lie and whether debris can land.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/world/TestEntities.h"
#include "tests/world/WeaponsWorld.h"

namespace {

class Effects : public WeaponsWorld {};

TEST_F(Effects, SparksLeaveAShortSmokeWhenTheirAnimationEnds) {
  ENExplosion* e = ENExplosion::create(8, Point3F(0, 0, 100), Point3F(0, 0, 0));
  ASSERT_NE(e, nullptr);
  ENExplosion::updateAll(false, 0.5f);
  EXPECT_EQ(count(kClassExplosions), 1u);
  EXPECT_EQ(count(kClassSmoke), 0u);
  // 1.1 s have passed in total. One more short update follows before the explosion is expected to
  // be gone and its smoke to be there.
  ENExplosion::updateAll(false, 0.6f);  // the animation has reached its end
  ENExplosion::updateAll(false, 0.05f);
  EXPECT_EQ(count(kClassExplosions), 0u);
  ASSERT_EQ(count(kClassSmoke), 1u);
  const Entity* smoke = listOf(world, kClassSmoke)[0];
  EXPECT_EQ(smoke->getType(), 6);
  FakeDisplays::loops = true;  // the smoke shape was made before; a looping one ends at once
  ENSmokeBall* looping = ENSmokeBall::create(6, Point3F(0, 0, 0), Point3F(0, 0, 0), 0.0f, 0.0f);
  ASSERT_NE(looping, nullptr);
  EXPECT_TRUE(looping->step(0.05f));
}

TEST_F(Effects, ALoopingSmokeGoesWhenItsAgeReachesItsLifetime) {
  FakeDisplays::loops = true;
  // 0.0625 is an exact binary fraction, and 0.05f plus 0.0125f rounds to just that value. The
  // second update therefore tests an age equal to the lifetime, which is already enough to end the
  // smoke.
  ENSmokeBall::create(0, Point3F(0, 0, 0), Point3F(0, 0, 30), 0.0625f, 0.0f);
  ENSmokeBall::updateAll(false, 0.05f);
  EXPECT_EQ(count(kClassSmoke), 1u);
  ENSmokeBall::updateAll(false, 0.0125f);
  EXPECT_EQ(count(kClassSmoke), 0u);
}

TEST_F(Effects, PausedEffectsAreDrawnButNotStepped) {
  FakeDisplays::loops = true;
  ENSmokeBall::create(0, Point3F(0, 0, 0), Point3F(0, 0, 30), 0.05f, 0.0f);
  FakeDisplays::queued = 0;
  // The time given is twenty times the lifetime of 0.05 s, so the smoke would be gone if the
  // paused update aged it.
  ENSmokeBall::updateAll(true, 1.0f);
  EXPECT_EQ(count(kClassSmoke), 1u);
  EXPECT_EQ(FakeDisplays::queued, 1);
}

TEST_F(Effects, GroundExplosionsLayTheirRingsOnTheGroundAndAirBurstsDoNot) {
  FlatGround::install(50.0f);
  ENExplosion::create(5, Point3F(0, 0, 100), Point3F(0, 0, 0));
  ENExplosion::create(12, Point3F(0, 0, 100), Point3F(0, 0, 0));
  ENExplosion::create(10, Point3F(0, 0, 100), Point3F(0, 0, 0));  // no ring
  const std::vector<Entity*> rings = listOf(world, kClassBlastEffects);
  ASSERT_EQ(rings.size(), 2u);
  std::vector<float> heights{rings[0]->getPosition()->z, rings[1]->getPosition()->z};
  // Both rings have the same x, so they are sorted by height to keep the check free of their order
  // in the list.
  std::sort(heights.begin(), heights.end());
  EXPECT_FLOAT_EQ(heights[0], 51.0f);  // a metre above the ground
  EXPECT_FLOAT_EQ(heights[1], 100.0f);
}

TEST_F(Effects, ARingShowsNineFractionsAndEndsAtItsTenthIncrement) {
  ENFX* ring = ENFX::create(ENFX::kBlastRing, 140.0f, Point3F(0, 0, 0), Point3F(0, 0, 0), false);
  ASSERT_NE(ring, nullptr);
  std::vector<int32_t> corners;
  for (int i = 1; i <= 9; ++i) {
    // Each step of 0.051 s makes one increment. The first corner is 14, a tenth of the size of
    // 140, so an increment is worth a tenth of the ring.
    ASSERT_FALSE(ring->step(0.051f)) << i;
    corners.push_back(FakeDisplays::Rect::lastCorner);
  }
  // The intensity follows the same fraction: after nine increments it is about 0.9, and 255 times
  // that is cut to 229.
  EXPECT_EQ(FakeDisplays::Rect::lastIntensity, uint8_t(255.0f * ring->getFraction()));
  EXPECT_EQ(corners.front(), 14);
  EXPECT_TRUE(ring->step(0.051f));
  // A tenth added ten times in float comes to slightly more than 1, so code that uses the final
  // fraction must not count on 1 as its upper limit.
  EXPECT_GT(ring->getFraction(), 1.0f);
}

class Debris : public WeaponsWorld {
 protected:
  ENDebris* piece(float z) {
    return ENDebris::create(std::make_unique<FakeDisplays::Shape>(), Point3F(0, 0, z),
                            Point3F(0, 0, 0), Point3F(0, 0, 0), Point3F(0, 0, 0));
  }
};

TEST_F(Debris, APieceThatNeverSettlesGoesAfterFiftySeconds) {
  FlatGround::install(-1.0e9f);  // no ground to land on
  ENDebris* p = piece(1000.0f);
  ASSERT_NE(p, nullptr);
  // A piece should go after about 1000 steps of 0.05 s. The bound of 2000 only ends the loop if it
  // never does, and the tolerance of 0.06 allows for one step too many.
  int steps = 0;
  while (!p->step(0.05f) && steps < 2000) ++steps;
  EXPECT_NEAR(p->getAge(), ENDebris::kMaxAge, 0.06f);
}

TEST_F(Debris, NoneIsDrawnWhileTwoHundredExistAndTheOthersShowAgainWhenOneGoes) {
  FlatGround::install(-1.0e9f);
  std::vector<ENDebris*> pieces;
  for (uint32_t i = 0; i < ENDebris::kDrawLimit; ++i) pieces.push_back(piece(1000.0f));
  EXPECT_EQ(ENDebris::liveCount(), ENDebris::kDrawLimit);
  FakeDisplays::queued = 0;
  // The paused form draws without stepping, so all the pieces stay in place and the number queued
  // depends on the limit alone.
  ENDebris::updateAll(true, 0.05f);
  EXPECT_EQ(FakeDisplays::queued, 0);
  // Removing a piece only unlinks it; the delete brings the live count to 199. The queued counter
  // was still 0, so the next update shows all the remaining pieces.
  world.remove(pieces.back(), false);
  delete pieces.back();
  ENDebris::updateAll(true, 0.05f);
  EXPECT_EQ(FakeDisplays::queued, int(ENDebris::kDrawLimit) - 1);
}

TEST_F(Debris, APieceComesToRestOnTheGroundAndGoes) {
  FlatGround::install(0.0f);
  ENDebris* p = piece(20.0f);
  bool finished = false;
  // 400 steps are 20 s, well below the age limit of 50 s, so an end within this loop can only come
  // from settling.
  for (int i = 0; i < 400 && !finished; ++i) finished = p->step(0.05f);
  EXPECT_TRUE(finished);
  EXPECT_LT(p->getAge(), ENDebris::kMaxAge);
  EXPECT_TRUE(p->getBody().atRest);
}

TEST_F(Effects, FiresComeFromAPoolThatGoesWithItsFiresHeldOrNot) {
  Fire* held = Fire::create(1, Point3F(0, 0, 0), 45.0f, nullptr);
  ASSERT_NE(held, nullptr);
  // An unheld fire would go at its first update here, since it never shows. The reference blocks
  // that but not releasePool(), after which this pointer must not be used.
  held->addReference(this);  // someone still holds it: the update leaves it
  Fire::updateAll(false, 0.05f);
  EXPECT_EQ(count(kClassFire), 1u);
  Fire::releasePool();  // forced out of the world before the pool goes
  EXPECT_EQ(count(kClassFire), 0u);
  EXPECT_NE(Fire::create(0, Point3F(0, 0, 0), 5.0f, nullptr), nullptr);  // a new pool
}

}  // namespace
