/*
 * Exercises the TransData block, the way points it makes and the links that other subsystems
 * install. Way points are counted and indexed through free functions, not through the block, so
 * points left behind by one test would change the counts of the next. The way point tests
 * therefore use a local block, whose destructor empties the list, and the tests that install links
 * reset them. Deletion is tried on single points, chains, loops and pointers that are not filed,
 * and the master lists on giving up both their records and their claim.
 */
#include "records/GameMode.h"
#include "records/RecordLinks.h"
#include "records/TransData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using KVShell::KVWayPoint;

TEST(TransData, NewBlockIsClearedWithManagersOfTheRightSteps) {
  TransData block;
  EXPECT_EQ(block.mainWindow, nullptr);
  EXPECT_EQ(block.gameData, nullptr);
  EXPECT_EQ(block.quitRequested, 0);
  EXPECT_EQ(block.networkSession, nullptr);
  EXPECT_EQ(block.gameMode, 0u);
  EXPECT_EQ(block.theatre, 0u);
  EXPECT_EQ(block.missionTime.get(), 0);
  EXPECT_EQ(block.missionDate.get(), 0u);
  EXPECT_EQ(block.pilots.Version(), 1004u);
  EXPECT_EQ(block.pilots.GrowStep(), 5u);
  EXPECT_FALSE(block.pilots.IsMasterList());
}

TEST(TransData, GameModeZeroIsASinglePlayerGame) {
  // The running game's block outlives this test, unlike a local one, so the mode has to be put
  // back to 0 at the end.
  TransData& game = *TransData::current();
  EXPECT_EQ(game.gameMode, 0u);
  EXPECT_FALSE(records::isNetworkGame());
  game.gameMode = 1;
  EXPECT_FALSE(records::isNetworkGame());
  game.gameMode = 3;
  EXPECT_TRUE(records::isNetworkGame());
  TransData other;  // only the running game's block counts
  // Mode 1 would give false here if this block were asked; the answer stays true because the
  // running game is still in mode 3.
  other.gameMode = 1;
  EXPECT_TRUE(records::isNetworkGame());
  game.gameMode = 0;
}

TEST(TransData, FriendshipOfSides) {
  struct Case {
    int a, b;
    bool friendly;
  } cases[] = {
      {2, 3, true}, {3, 2, true}, {0, 1, true}, {2, 0, false}, {1, 3, false},
      {4, 4, true}, {0, 4, true}, {2, 2, true}, {3, 4, false},
  };
  // The cases fit one rule: two sides are friendly when both or neither of them is 2 or 3. So 0
  // and 4 are friendly, while 3 and 4 are not.
  for (const Case& c : cases)
    EXPECT_EQ(TransData::IsFriendly(c.a, c.b), c.friendly) << c.a << " and " << c.b;
  EXPECT_TRUE(TransData::IsAllied(2));
  EXPECT_TRUE(TransData::IsAllied(3));
  EXPECT_FALSE(TransData::IsAllied(0));
  EXPECT_FALSE(TransData::IsAllied(4));
}

TEST(TransData, AllocDataIsClearedAndFreeDataRefusesNull) {
  auto* bytes = static_cast<uint8_t*>(TransData::AllocData(64));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_TRUE(TransData::FreeData(bytes));
  EXPECT_FALSE(TransData::FreeData(nullptr));
  // A size of zero or less yields null instead of an empty allocation, and FreeData answers false
  // for that null.
  EXPECT_EQ(TransData::AllocData(0), nullptr);
  EXPECT_EQ(TransData::AllocData(-5), nullptr);
}

TEST(TransData, FlyNowSettingsImageKeepsItsOffsets) {
  // The empty braces zero the fields not set below, so the image and the final comparison do not
  // depend on leftover memory.
  FlyNowSettings settings{};
  settings.pilotsPerFlight = 4;
  settings.spawnMinutes = 3;
  settings.playerAircraftType = 30;
  settings.spawnAircraftType = 17;
  settings.missionType = 0x0B;
  settings.flags = FlyNowTimedSpawns | FlyNowLimitAircraft;
  uint8_t image[kFlyNowSettingsSize];
  settings.encode(image);
  EXPECT_EQ(image[0], 4);
  EXPECT_EQ(image[3], 3);
  EXPECT_EQ(image[10], 30);
  EXPECT_EQ(image[11], 17);
  EXPECT_EQ(image[12], 0x0B);
  // The two flags are separate bits and combine to 6.
  EXPECT_EQ(image[20], 6);
  FlyNowSettings back{};
  back.decode(image);
  EXPECT_EQ(0, std::memcmp(&back, &settings, sizeof(settings)));
}

TEST(WayPoints, NewWayPointIsFiledWithItsDefaults) {
  TransData block;
  KVWayPoint* point = block.NewWPoint();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->landmark, -1);
  EXPECT_EQ(point->flagWord, 0u);
  EXPECT_EQ(point->flagByte, 0);
  EXPECT_EQ(point->flightWord, 0u);
  EXPECT_EQ(point->time.get(), 0);
  EXPECT_EQ(point->next, nullptr);
  // NewWPoint() files the point as well as making it, whereas a new pilot, squadron or flight
  // needs a separate Add call.
  EXPECT_EQ(records::wayPointCount(), 1u);
  EXPECT_EQ(records::wayPointAt(0), point);
}

TEST(WayPoints, SixthWayPointGrowsTheListFromFiveToTenInCreationOrder) {
  TransData block;
  std::vector<KVWayPoint*> made;
  for (int i = 0; i < 5; ++i) made.push_back(block.NewWPoint());
  EXPECT_EQ(records::wayPointCapacity(), 5u);
  made.push_back(block.NewWPoint());
  // The full list grows by its step of five, 5 + 5 = 10. It holds pointers, so the points handed
  // out before the growth stay valid and in order.
  EXPECT_EQ(records::wayPointCapacity(), 10u);
  ASSERT_EQ(records::wayPointCount(), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(records::wayPointAt(i), made[i]);
}

TEST(WayPoints, DeletingTwiceOrAStrangerChangesNothing) {
  TransData block;
  KVWayPoint* only = block.NewWPoint();
  block.DeleteWaypoint(only);
  EXPECT_EQ(records::wayPointCount(), 0u);
  block.DeleteWaypoint(only);  // no longer filed: the pointer is not touched
  // A local object that was never filed. Deletion must look the pointer up in the list before
  // freeing it, or it would free stack memory here.
  KVWayPoint stranger;
  block.DeleteWaypoint(&stranger);
  block.DeleteWaypoint(nullptr);
  EXPECT_EQ(records::wayPointCount(), 0u);
  block.ResetWaypoints();  // empty: nothing to do
}

TEST(WayPoints, DeleteFromTheMiddleClosesTheGap) {
  TransData block;
  KVWayPoint* a = block.NewWPoint();
  KVWayPoint* b = block.NewWPoint();
  KVWayPoint* c = block.NewWPoint();
  block.DeleteWaypoint(b);
  ASSERT_EQ(records::wayPointCount(), 2u);
  EXPECT_EQ(records::wayPointAt(0), a);
  // The last point moves from index 2 to 1, so an index kept from before a deletion may name
  // another point or none.
  EXPECT_EQ(records::wayPointAt(1), c);
  EXPECT_EQ(records::wayPointAt(2), nullptr);
}

// Builds a route of linked points, each one's next and goalLink leading to the following point and
// previous leading back; the last one's next stays null. The block keeps ownership, and the
// returned pointers dangle once the points are deleted.
std::vector<KVWayPoint*> makeRoute(TransData& block, int length) {
  std::vector<KVWayPoint*> route;
  for (int i = 0; i < length; ++i) {
    KVWayPoint* point = block.NewWPoint();
    point->sequence = uint32_t(i);
    if (!route.empty()) {
      route.back()->next = route.back()->goalLink = point;
      point->previous = route.back();
    }
    route.push_back(point);
  }
  return route;
}

TEST(WayPoints, DeletingAChainFreesItsPointsAndLeavesTheOthers) {
  TransData block;
  KVWayPoint* other = block.NewWPoint();
  std::vector<KVWayPoint*> route = makeRoute(block, 3);
  // The walk follows next from the first point, so the unlinked point filed before the route
  // survives.
  block.DeleteWaypts(route[0]);
  ASSERT_EQ(records::wayPointCount(), 1u);
  EXPECT_EQ(records::wayPointAt(0), other);
  block.DeleteWaypts(nullptr);
  EXPECT_EQ(records::wayPointCount(), 1u);
}

TEST(WayPoints, DeletingACyclicChainEndsWhereItStarted) {
  TransData block;
  std::vector<KVWayPoint*> route = makeRoute(block, 4);
  // The chain runs 0, 1, 2, 3 and back to 1. A walk that stopped only at null would reach point 1
  // again after freeing it.
  route.back()->next = route[1];  // the route loops over its last three points
  block.DeleteWaypts(route[0]);   // under the address sanitizer: no freed point read
  EXPECT_EQ(records::wayPointCount(), 0u);

  std::vector<KVWayPoint*> self = makeRoute(block, 1);
  // The shortest loop: the point's next is the very point being deleted.
  self[0]->next = self[0];
  block.DeleteWaypts(self[0]);
  EXPECT_EQ(records::wayPointCount(), 0u);
}

TEST(WayPoints, ResetDeletesEveryWayPoint) {
  TransData block;
  // Seven points go past the first capacity of five, so a grown list is emptied here.
  makeRoute(block, 7);
  block.ResetWaypoints();
  EXPECT_EQ(records::wayPointCount(), 0u);
}

TEST(WayPoints, DestroyedBlockTakesItsWayPoints) {
  {
    TransData block;
    makeRoute(block, 3);
  }
  EXPECT_EQ(records::wayPointCount(), 0u);
  // A capacity of 0 shows that the list's own storage went too, not just the points.
  EXPECT_EQ(records::wayPointCapacity(), 0u);
}

// Starts at a value the tests never pass as a theatre, so a projection that was not called shows
// up.
uint32_t projectedTheatre = 99;
Point3F fakeProjection(uint32_t theatre, float latitude, float longitude) {
  projectedTheatre = theatre;
  // Longitude goes to x and latitude to y. The z of 123 is a marker that the caller must overwrite
  // with the altitude.
  return Point3F(longitude * 1000.0f, latitude * 1000.0f, 123.0f);
}

TEST(WayPoints, LatitudeAndLongitudeBecomeWorldMetresOfTheBlocksTheatre) {
  records::RecordLinks links;
  links.latLongToWorld = fakeProjection;
  records::setRecordLinks(links);
  TransData block;
  block.theatre = 2;
  KVWayPoint* point = block.NewWPoint();
  point->position = block.ConvertLatLongToWorld(36.5f, 10.25f, 10000.0f);
  EXPECT_EQ(projectedTheatre, 2u);
  EXPECT_FLOAT_EQ(point->position.x, 10250.0f);
  EXPECT_FLOAT_EQ(point->position.y, 36500.0f);
  EXPECT_FLOAT_EQ(point->position.z, 3048.0f);  // 10000 feet, and the projection's z is replaced
  records::resetRecordLinks();
  // Without a projection x is 0, yet the altitude is still converted from feet to metres.
  Point3F unprojected = block.ConvertLatLongToWorld(36.5f, 10.25f, 1.0f);
  EXPECT_EQ(unprojected.x, 0.0f);
  EXPECT_FLOAT_EQ(unprojected.z, 0.3048f);
}

TEST(TransData, DisposeDeletesTheRecordsOfTheMasterLists) {
  TransData block;
  // A list must be made master to answer for its records; Dispose() then deletes them and empties
  // the lists.
  ASSERT_TRUE(block.pilots.SetMasterList(true));
  ASSERT_TRUE(block.squadrons.SetMaster(true));
  ASSERT_TRUE(block.flights.SetMasterList(true));
  block.pilots.AddPilot(block.pilots.NewPilot("a"));
  block.squadrons.AddSquad(block.squadrons.NewSquad());
  block.flights.AddFlight(block.flights.NewFlight());
  block.Dispose();
  EXPECT_EQ(records::livePilotCount(), 0u);
  EXPECT_EQ(records::liveSquadCount(), 0u);
  EXPECT_EQ(records::liveFlightCount(), 0u);
  EXPECT_EQ(block.flights.GetNumFlights(), 0u);
}

TEST(TransData, DestroyedBlockReleasesItsMastersForTheNext) {
  {
    TransData block;
    ASSERT_TRUE(block.pilots.SetMasterList(true));
    block.pilots.AddPilot(block.pilots.NewPilot("a"));
  }
  EXPECT_EQ(records::livePilotCount(), 0u);
  TransData next;
  // The claim to be master ends with the block that held it; one left behind would make this call
  // fail.
  EXPECT_TRUE(next.pilots.SetMasterList(true));
}

}  // namespace

namespace {

uint32_t fourPlayers() { return 4; }

TEST(RecordLinks, EachSubsystemInstallsOnlyItsOwnLink) {
  records::RecordLinks projection;
  projection.latLongToWorld = fakeProjection;
  records::setRecordLinks(projection);
  records::RecordLinks limit;
  limit.playerLimit = fourPlayers;
  // This set leaves latLongToWorld unset, which must mean "leave as it is", not "remove";
  // otherwise whichever subsystem came last would undo the others.
  records::setRecordLinks(limit);
  EXPECT_EQ(records::playerLimit(), 4u);
  EXPECT_EQ(records::latLongToWorld(1, 2.0f, 3.0f).x, 3000.0f);  // still installed
  records::resetRecordLinks();
  EXPECT_EQ(records::playerLimit(), 0u);
  EXPECT_EQ(records::latLongToWorld(1, 2.0f, 3.0f).x, 0.0f);
}

}  // namespace
