#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/world/CountingRandom.h"
#include "tests/world/TestEntities.h"
#include "world/entity/ObjectClass.h"
#include "world/entity/Sides.h"

namespace {

struct Picks : ::testing::Test {
  EntityWorld world;
  std::vector<std::unique_ptr<PlacedEntity>> made;

  void SetUp() override { CountingRandom::install(0.0f); }
  void TearDown() override {
    CountingRandom::uninstall();
    for (auto& e : made) world.remove(e.get(), true);
  }
  // An aircraft at (x, y) of a side.
  PlacedEntity* at(float x, float y, uint8_t side, uint8_t condition = 0) {
    made.push_back(std::make_unique<PlacedEntity>(kClassAircraft, x));
    PlacedEntity* e = made.back().get();
    e->setPosition(Point3F(x, y, 0));
    e->setSide(side);
    e->setCondition(condition);
    world.add(e);
    return e;
  }
  PickArea area(uint8_t side, float heading = 0, float cone = 180, float range = 1000) {
    return {Point3F(0, 0, 0), range, side, 2, heading, cone};
  }
  Entity* nearest(const PickArea& a) {
    WorldQuery* q = world.acquireQuery();
    q->addClass(kClassAircraft);
    Entity* found = world.findNearest(*q, a);
    world.releaseQuery(q);
    return found;
  }
};

TEST_F(Picks, SideFourTakesAnySideAndAnotherSideKeepsItsCamp) {
  PlacedEntity* british = at(0, 100, 2);
  PlacedEntity* german = at(0, 200, 0);
  EXPECT_EQ(nearest(area(kAnySide)), british);
  EXPECT_EQ(nearest(area(0)), german);   // side 0 is not a friend of side 2
  EXPECT_EQ(nearest(area(3)), british);  // 2 and 3 are allied
}

TEST_F(Picks, ConeOf180TakesEveryBearingAndANarrowConeOnlyThoseAhead) {
  PlacedEntity* behind = at(0, -100, 2);
  PlacedEntity* east = at(300, 0, 2);
  EXPECT_EQ(nearest(area(kAnySide, 0, 180)), behind);
  EXPECT_EQ(nearest(area(kAnySide, 90, 30)), east);
  EXPECT_EQ(nearest(area(kAnySide, 0, 30)), nullptr);
}

TEST_F(Picks, RangeAndConditionLimitTheCandidates) {
  at(0, 50, 2, 3);  // down: above the maximum condition
  PlacedEntity* far = at(0, 900, 2);
  EXPECT_EQ(nearest(area(kAnySide)), far);
  EXPECT_EQ(nearest(area(kAnySide, 0, 180, 800)), nullptr);
}

TEST_F(Picks, ARandomPickOverNothingDrawsNoNumber) {
  at(0, 5000, 2);  // out of range
  WorldQuery* q = world.acquireQuery();
  q->addClass(kClassAircraft);
  EXPECT_EQ(world.pickRandom(*q, area(kAnySide)), nullptr);
  world.releaseQuery(q);
  EXPECT_EQ(CountingRandom::draws, 0);
}

TEST_F(Picks, ARandomPickTakesTheDrawnOneOfTheAcceptedInWalkOrder) {
  at(0, 100, 2);
  at(0, 5000, 2);  // not counted
  PlacedEntity* third = at(0, 300, 2);
  CountingRandom::value = 0.99f;  // the last of the two accepted
  WorldIterator* it = world.acquireIterator();
  it->selectClass(kClassAircraft);
  EXPECT_EQ(world.pickRandomIter(*it, area(kAnySide)), third);
  world.releaseIterator(it);
  EXPECT_EQ(CountingRandom::draws, 1);
}

struct SideCase {
  uint8_t a, b;
  bool same;
};

TEST(Sides, OneFriendRuleForEveryPick) {
  // 1 Italian, 2 British, 3 American.
  const SideCase cases[] = {{2, 3, true}, {3, 2, true}, {1, 2, false}, {1, 3, false}, {0, 1, true},
                            {0, 0, true}, {2, 2, true}, {0, 2, false}, {1, 1, true}};
  for (const SideCase& c : cases) {
    EXPECT_EQ(isSameSide(c.a, c.b), c.same) << int(c.a) << " and " << int(c.b);
  }
}

TEST(Sides, AircraftOfOneSideAreNoTargetsInASinglePlayerFlight) {
  PlacedEntity a(kClassAircraft, 0), b(kClassAircraft, 0), c(kClassAircraft, 0);
  a.setSide(2);
  b.setSide(3);
  c.setSide(1);
  EXPECT_FALSE(isHostileAircraft(a, b));
  EXPECT_TRUE(isHostileAircraft(a, c));
  EXPECT_FALSE(isHostileAircraft(a, a));
}

}  // namespace
