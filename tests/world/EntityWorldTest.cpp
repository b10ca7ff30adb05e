/*
 * Checks how the entity world files, walks and lets go of its entities. Some classes are kept
 * sorted by x, which lets an iterator stop early at the edge of a window, while others keep the
 * order of arrival. Iterators and queries are borrowed from small pools and must be given back.
 * The world deletes whatever is still linked when it goes, so the fixture unlinks its own entities
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "tests/world/TestEntities.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"

namespace {

// Entities made for a test: unlinked and deleted before the world goes.
struct Fixture {
  // Members are destroyed in reverse order, so the entities in made go before the world does.
  EntityWorld world;
  std::vector<std::unique_ptr<PlacedEntity>> made;

  // The fixture keeps ownership and the caller gets a plain pointer, valid until the test ends.
  // The entity is linked at once, so the order of calls is the order of arrival.
  PlacedEntity* make(uint32_t objectClass, float x, uint8_t type = 0, uint32_t id = 0) {
    made.push_back(std::make_unique<PlacedEntity>(objectClass, x, type, id));
    world.add(made.back().get());
    return made.back().get();
  }
  ~Fixture() {
    // Forced, so that an entity a test left referenced is unlinked too. One left linked would
    // still be in the world's list while its unique_ptr deletes it.
    for (auto& e : made) world.remove(e.get(), true);
  }
};

TEST(EntityWorld, SortedListKeepsEqualXInArrivalOrderAndNewHeadOnlyWhenStrictlySmaller) {
  Fixture f;
  PlacedEntity* five = f.make(kClassBuildings, 5);
  PlacedEntity* threeA = f.make(kClassBuildings, 3);
  PlacedEntity* threeB = f.make(kClassBuildings, 3);
  PlacedEntity* seven = f.make(kClassBuildings, 7);
  // The second 3 is not smaller than the head, so it goes behind it and in front of 5.
  EXPECT_EQ(listOf(f.world, kClassBuildings), (std::vector<Entity*>{threeA, threeB, five, seven}));
  // Past the head, an equal x goes in front of the one already there, so the later 5 comes before
  // the earlier one. Arrival order among equals holds only against the head.
  PlacedEntity* fiveB = f.make(kClassBuildings, 5);
  EXPECT_EQ(listOf(f.world, kClassBuildings),
            (std::vector<Entity*>{threeA, threeB, fiveB, five, seven}));
  EXPECT_EQ(f.world.getClassHead(kClassBuildings), threeA);
  EXPECT_EQ(f.world.getClassCount(kClassBuildings), 5u);
}

TEST(EntityWorld, UnsortedListAppendsAndMovesDoNotReorderIt) {
  Fixture f;
  PlacedEntity* a = f.make(kClassAircraft, 5);
  PlacedEntity* b = f.make(kClassAircraft, 3);
  // Moved from 5 to 100, the first aircraft still leads the one at 3, because this class is not
  // sorted.
  a->setPosition(Point3F(100, 0, 0));
  EXPECT_EQ(listOf(f.world, kClassAircraft), (std::vector<Entity*>{a, b}));
}

TEST(EntityWorld, MovingALinkedEntityRefilesItInTheSortedList) {
  Fixture f;
  PlacedEntity* a = f.make(kClassVehicles, 1);
  PlacedEntity* b = f.make(kClassVehicles, 2);
  PlacedEntity* c = f.make(kClassVehicles, 3);
  // The move alone refiles the entity; no call to the world is needed. The count stays at 3, so
  // unlinking and linking again balance out.
  a->setPosition(Point3F(10, 0, 0));
  EXPECT_EQ(listOf(f.world, kClassVehicles), (std::vector<Entity*>{b, c, a}));
  EXPECT_EQ(f.world.getClassCount(kClassVehicles), 3u);
}

TEST(EntityWorld, RemovalIsRefusedWhileReferencedUnlessForced) {
  Fixture f;
  PlacedEntity* a = f.make(kClassVehicles, 1);
  a->addReference(nullptr);
  EXPECT_FALSE(f.world.remove(a, false));
  EXPECT_TRUE(a->isLinked());
  EXPECT_TRUE(f.world.remove(a, true));
  EXPECT_FALSE(a->isLinked());
  EXPECT_EQ(f.world.getClassCount(kClassVehicles), 0u);
  EXPECT_EQ(f.world.getClassHead(kClassVehicles), nullptr);
  // Removing an entity that is not linked counts as success and must not lower the count below 0.
  // The fixture's destructor relies on this for entities that a test has already removed.
  EXPECT_TRUE(f.world.remove(a, true));  // not linked: nothing changes
  EXPECT_EQ(f.world.getClassCount(kClassVehicles), 0u);
}

TEST(EntityWorld, RemovingTheHeadMakesItsSuccessorTheHead) {
  Fixture f;
  PlacedEntity* a = f.make(kClassClouds, 1);
  PlacedEntity* b = f.make(kClassClouds, 2);
  f.world.remove(a, false);
  EXPECT_EQ(f.world.getClassHead(kClassClouds), b);
  EXPECT_EQ(listOf(f.world, kClassClouds), (std::vector<Entity*>{b}));
}

TEST(EntityWorld, TheWorldDeletesWhatIsLeftInItWhenItGoes) {
  auto world = std::make_unique<EntityWorld>();
  world->add(new PlacedEntity(kClassBuildings, 1));
  world->add(new PlacedEntity(kClassAircraft, 2));
  world.reset();  // the sanitizer build reports a leak or a double delete
}

TEST(EntityWorld, ADeletedEntityLeavesItsList) {
  Fixture f;
  // Made outside the fixture, as the test deletes it itself and the fixture would delete it a
  // second time. Its destructor has to take it out of the sorted list, or the walk would meet
  // freed memory.
  auto* loose = new PlacedEntity(kClassBuildings, 4);
  f.world.add(loose);
  PlacedEntity* kept = f.make(kClassBuildings, 5);
  delete loose;
  EXPECT_EQ(listOf(f.world, kClassBuildings), (std::vector<Entity*>{kept}));
}

struct WindowCase {
  const char* name;
  uint32_t objectClass;
  // The entities are made in this order, while the expected list below is in the order of the
  // walk.
  std::vector<float> xs;
  float centre, halfWidth;
  std::vector<float> expected;
};

// gtest finds this by argument lookup and prints the name of a failing case instead of its raw
// bytes.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class WindowedWalk : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowedWalk, ReturnsTheEntitiesFromTheFirstInsideUntilOneBeyondTheRightEdge) {
  const WindowCase& c = GetParam();
  Fixture f;
  for (float x : c.xs) f.make(c.objectClass, x);
  WorldIterator* it = f.world.acquireIterator();
  it->selectClass(c.objectClass);
  // The window has to be set after the class is selected, because selecting a class switches it
  // off.
  it->setXWindow(c.centre, c.halfWidth);
  std::vector<float> got;
  // For the case "middle" the window is 7 to 13: the walk passes over 1, returns 8, 10 and 12, and
  // stops at 30. With "first_beyond" it passes over 1 and takes 30 without a check against the
  // right edge, so callers still need their own distance test.
  for (Entity* e : walkAll(*it)) got.push_back(e->getPosition()->x);
  f.world.releaseIterator(it);
  EXPECT_EQ(got, c.expected);
}

// The names become part of the test names, where gtest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowedWalk,
    ::testing::Values(
        WindowCase{"single_inside", kClassBuildings, {10}, 10, 5, {10}},
        WindowCase{"all_left", kClassBuildings, {1, 2, 3}, 100, 5, {}},
        WindowCase{"middle", kClassBuildings, {1, 8, 10, 12, 30, 40}, 10, 3, {8, 10, 12}},
        // The first entity taken may itself lie right of the window (a coarse filter).
        WindowCase{"first_beyond", kClassBuildings, {1, 30, 40}, 10, 3, {30}},
        WindowCase{"unsorted_ignores_window", kClassAircraft, {30, 1, 10}, 10, 3, {30, 1, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntityWorld, SelectingAClassSwitchesTheWindowOff) {
  Fixture f;
  f.make(kClassBuildings, 1);
  f.make(kClassBuildings, 50);
  WorldIterator* it = f.world.acquireIterator();
  // The window from 49 to 51 would leave out the entity at 1, so getting both back shows that it
  // no longer applies.
  it->setXWindow(50, 1);
  it->selectClass(kClassBuildings);
  EXPECT_EQ(walkAll(*it).size(), 2u);
  f.world.releaseIterator(it);
}

TEST(EntityWorld, QueryFiltersByTypeSideAndIdAndWalksClassesInOrder) {
  Fixture f;
  PlacedEntity* v5 = f.make(kClassVehicles, 1, 5, 11);
  f.make(kClassVehicles, 2, 6, 12);
  PlacedEntity* b5 = f.make(kClassBuildings, 3, 5, 13);
  b5->setSide(2);
  PlacedEntity* a5 = f.make(kClassAircraft, 4, 5, 14);
  WorldQuery* q = f.world.acquireQuery();
  q->addType(5);
  // Without a class the query goes through all classes in class order, so the aircraft comes first
  // although it was made last.
  EXPECT_EQ(walkAll(*q), (std::vector<Entity*>{a5, v5, b5}));
  // A filter of another sort narrows the result: type 5 and side 2 must now both match. The new
  // walk starts again from the beginning.
  q->addSide(2);
  EXPECT_EQ(walkAll(*q), (std::vector<Entity*>{b5}));
  f.world.releaseQuery(q);

  q = f.world.acquireQuery();  // reset on acquire
  q->setId(11);
  // A side filter left over from the first use would have hidden this vehicle, as only the
  // building was given side 2.
  EXPECT_EQ(walkAll(*q), (std::vector<Entity*>{v5}));
  f.world.releaseQuery(q);
}

TEST(EntityWorld, NextAfterWrapsAroundASingleClassQuery) {
  Fixture f;
  PlacedEntity* a = f.make(kClassAircraft, 1);
  PlacedEntity* b = f.make(kClassAircraft, 2);
  PlacedEntity* c = f.make(kClassAircraft, 3);
  WorldQuery* q = f.world.acquireQuery();
  q->addClass(kClassAircraft);
  EXPECT_EQ(q->nextAfter(a), b);
  // After the last aircraft the search goes on from the first. It also moves the query's own
  // place, so the next() that follows continues from there and gives the second.
  EXPECT_EQ(q->nextAfter(c), a);
  EXPECT_EQ(q->next(), b);
  f.world.releaseQuery(q);
}

TEST(EntityWorld, ANinthQueryOrIteratorComesFromTheHeapAndIsFreedOnRelease) {
  EntityWorld world;
  std::vector<WorldQuery*> queries;
  std::vector<WorldIterator*> iterators;
  // The first eight of each kind take the pool's slots in order, so the index in these vectors is
  // also the slot number that a release returns.
  for (int i = 0; i < 9; ++i) {
    queries.push_back(world.acquireQuery());
    iterators.push_back(world.acquireIterator());
  }
  // The ninth has no slot, so its release frees it and returns kNotPooled. The pointer must not be
  // used after that.
  EXPECT_EQ(world.releaseQuery(queries[8]), EntityWorld::kNotPooled);
  EXPECT_EQ(world.releaseIterator(iterators[8]), EntityWorld::kNotPooled);
  EXPECT_EQ(world.releaseQuery(queries[3]), 3u);
  EXPECT_EQ(world.releaseIterator(iterators[5]), 5u);
  EXPECT_EQ(world.acquireQuery(), queries[3]);  // the freed slot is taken again
  EXPECT_EQ(world.acquireIterator(), iterators[5]);
}

TEST(EntityWorld, SquadronIdsOf191AndAboveFindNothing) {
  Fixture f;
  PlacedEntity* squadron = f.make(kClassSquadrons, 0, 0, 190);
  // This squadron is in the world like the other, so the null below comes from the limit on ids
  // and not from a missing entity.
  f.make(kClassSquadrons, 0, 0, 191);
  EXPECT_EQ(f.world.findSquadronById(190), squadron);
  EXPECT_EQ(f.world.findSquadronById(191), nullptr);
}

TEST(EntityWorld, DistancesMeasureBetweenPositions) {
  PlacedEntity a(kClassAircraft, 0);
  PlacedEntity b(kClassAircraft, 3);
  // Chosen for whole results: 3 and 4 give 5 in the plane, and 5 and 12 give 13 in space. The
  // entities are in no world, since only their positions are used.
  b.setPosition(Point3F(3, 4, 12));
  EXPECT_FLOAT_EQ(EntityWorld::distance2D(a, b), 5.0f);
  EXPECT_FLOAT_EQ(EntityWorld::distance3D(a, b), 13.0f);
  EXPECT_FLOAT_EQ(EntityWorld::distanceSq2D(a, b), 25.0f);
  // The point shares x and y with the entity, so only the height of 12 is left, and its square is
  // 144.
  EXPECT_FLOAT_EQ(EntityWorld::pointDistanceSq3D(Point3F(3, 4, 0), b), 144.0f);
}

}  // namespace
