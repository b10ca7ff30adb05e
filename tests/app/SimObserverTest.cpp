// Observer mode: the mouse's response, the limits of the free camera, the
// pilots it jumps to, and a start, a flight and a stop over a player's aircraft.

#include <gtest/gtest.h>

#include <set>

#include "app/rooms/SimObserver.h"
#include "net/game/NetGameQueries.h"
#include "records/PilotManager.h"
#include "records/RecordLinks.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "tests/aircraft/AircraftFixtures.h"
#include "world/entity/Entity.h"
#include "world/link/WorldNetLink.h"

namespace {

TEST(Observer, AxesRespondOutsideTheirDeadZoneAsACube) {
  struct Case {
    float value, rate;
  };
  const Case cases[] = {
      {0.5f, 0.0f},   {0.549f, 0.0f},          {0.451f, 0.0f},          {0.0f, 90.0f},
      {1.0f, -90.0f}, {0.25f, 90.0f * 0.125f}, {0.75f, -90.0f * 0.125f}};
  for (const Case& c : cases)
    EXPECT_NEAR(observerAxisRate(c.value, 90.0f), c.rate, 1e-3f) << c.value;
}

TEST(Observer, TheCameraStaysOverTheGroundUnderTheCeilingAndInsideTheMap) {
  const RectF area(0, 0, 1000, 2000);
  struct Case {
    Point3F in, out;
  };
  const Case cases[] = {{{500, 500, 100}, {500, 500, 100}},
                        {{500, 500, 10}, {500, 500, 50}},
                        {{500, 500, 3000}, {500, 500, kObserverCeiling}},
                        {{-10, 2500, 100}, {0, 2000, 100}}};
  for (const Case& c : cases) {
    const Point3F p = limitObserverPosition(c.in, area, 50.0f);
    EXPECT_FLOAT_EQ(p.x, c.out.x);
    EXPECT_FLOAT_EQ(p.y, c.out.y);
    EXPECT_FLOAT_EQ(p.z, c.out.z);
  }
  const Point3F free = limitObserverPosition({-10, 9000, 100}, RectF(0, 0, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(free.x, -10.0f) << "no terrain, no bounds";
}

TEST(Observer, PitchStopsShortOfStraightUpAndDown) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{45, 45},      {89.9f, 89.9f}, {100, 89.9f}, {179, 89.9f},
                        {180, 270.1f}, {200, 270.1f},  {300, 300},   {-100, 270.1f}};
  for (const Case& c : cases) EXPECT_NEAR(limitObserverPitch(c.in), c.out, 1e-3f) << c.in;
}

std::set<uint32_t> flying;
bool flies(uint32_t id) { return flying.count(id) != 0; }

TEST(Observer, WatchingTheNextPilotSkipsTheEmptyIdsAndWraps) {
  flying = {0, 3, 7};
  EXPECT_EQ(nextWatchedPilot(3, 9, flies), 7u);
  EXPECT_EQ(nextWatchedPilot(7, 9, flies), 0u);
  EXPECT_EQ(nextWatchedPilot(0, 9, flies), 3u);
  flying = {};
  EXPECT_EQ(nextWatchedPilot(4, 9, flies), 4u) << "nobody flies: it stays";
  EXPECT_EQ(nextWatchedPilot(0, 0, flies), 0u);
}

TEST(Observer, AfterACrashItWatchesTheNextPilotWhoseAircraftStillFlies) {
  flying = {2, 5};
  EXPECT_EQ(firstWatchedPilot(1, false, 9, flies), 1u) << "a flying player watches itself";
  EXPECT_EQ(firstWatchedPilot(1, true, 9, flies), 2u);
  EXPECT_EQ(firstWatchedPilot(5, true, 9, flies), 2u) << "wrapping past the highest";
  flying = {};
  EXPECT_EQ(firstWatchedPilot(1, true, 9, flies), 1u) << "nobody flies: the wreck";
}

TEST(Observer, AStartAfterTheCrashJumpsBehindAnotherAircraft) {
  flighttest::AircraftWorld world;
  auto* player =
      new aircraft::Aircraft(17, 0, 1, aircraft::kLocalPlayer, 0, nullptr, false, 1, {}, nullptr);
  ASSERT_TRUE(player->initialize(Point3F(1000, 2000, 500), Point3F(0, 0, 0), 200.0f, 1));
  auto* other = new aircraft::Aircraft(17, 0, 2, aircraft::kComputerControl, 0, nullptr, false, 2,
                                       {}, nullptr);
  ASSERT_TRUE(other->initialize(Point3F(6000, 7000, 800), Point3F(0, 0, 0), 200.0f, 1));
  KVShell::Pilot first("player"), second("other");
  first.id = 1;
  second.id = 2;
  gamePilotList.AddPilot(&first);
  gamePilotList.AddPilot(&second);
  ASSERT_TRUE(player->checkDestroyed(true));
  gameGlobals().setEntityWorld(&world.world);
  startObserverMode();
  EXPECT_EQ(watchedPilot(), 2u);
  const Point3F at = *observerEntity()->getPosition();
  EXPECT_LT((Point3F(at.x, at.y, 0) - Point3F(6000, 7000, 0)).len(), 200.0f)
      << "the observer stays over the wreck at " << at.x << ", " << at.y;
  stopObserverMode();
  gameGlobals().setEntityWorld(nullptr);
  gamePilotList.Reset();
}

TEST(Observer, StartsAboveThePlayerFliesByTheMouseAndStopsWithoutATrace) {
  flighttest::AircraftWorld world;
  auto* player =
      new aircraft::Aircraft(17, 0, 1, aircraft::kLocalPlayer, 0, nullptr, false, 1, {}, nullptr);
  ASSERT_TRUE(player->initialize(Point3F(1000, 2000, 500), Point3F(0, 0, 0), 200.0f, 1));
  gameGlobals().setEntityWorld(&world.world);
  startObserverMode();
  ASSERT_TRUE(isObserving());
  Entity* camera = observerEntity();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->getPosition()->z, 500.0f + 152.4f, 0.01f);
  EXPECT_EQ(watchedPilot(), 1u);

  // The mouse pushed fully forward for a tenth of a second: 223.5 m ahead.
  InputEvent forward;
  forward.code = io::kMouseMoveY;
  forward.value = 0.0f;
  const Point3F before = *camera->getPosition();
  evEnableDispatch();
  evPostEvent(forward);
  evDispatchEvents();
  observerModeTick(0.1f);
  const Point3F moved = *camera->getPosition() - before;
  EXPECT_NEAR(moved.len(), 223.5f, 0.5f);
  EXPECT_NEAR(moved.z, 0.0f, 0.01f);
  observerModeTick(0.1f);  // the rate was used up
  EXPECT_NEAR((*camera->getPosition() - before).len(), 223.5f, 0.5f);

  stopObserverMode();
  EXPECT_FALSE(isObserving());
  EXPECT_EQ(observerEntity(), nullptr);
  gameGlobals().setEntityWorld(nullptr);
}

// The world's question, asked with the links the program installs at
// start-up: the aircraft's automatic landing, the flight page and the
// player-down view ask it, in a single-player flight as in a network game.
TEST(Observer, ASinglePlayerFlightsWorldSeesTheModeFromStartToStop) {
  installNetGameLinks();
  flighttest::AircraftWorld world;
  auto* player =
      new aircraft::Aircraft(17, 0, 1, aircraft::kLocalPlayer, 0, nullptr, false, 1, {}, nullptr);
  ASSERT_TRUE(player->initialize(Point3F(1000, 2000, 500), Point3F(0, 0, 0), 200.0f, 1));
  gameGlobals().setEntityWorld(&world.world);
  ASSERT_TRUE(isSinglePlayer());
  EXPECT_FALSE(isObserverModeOn());
  startObserverMode();
  EXPECT_TRUE(isObserverModeOn());
  stopObserverMode();
  EXPECT_FALSE(isObserverModeOn());
  gameGlobals().setEntityWorld(nullptr);
  records::resetRecordLinks();
  resetWorldNetLink();
}

}  // namespace
