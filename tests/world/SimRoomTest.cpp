#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/maths/SimTimer.h"
#include "world/simroom/FlightClassSlots.h"
#include "world/simroom/FrameTime.h"
#include "world/simroom/PlayerDown.h"
#include "world/simroom/WorldUpdate.h"

namespace {

TEST(FrameTime, ClampedBetween10And250AndNothingWhilePaused) {
  const struct {
    uint32_t ms;
    bool paused;
    float dt;
  } cases[] = {{0, false, 0.010f},   {5, false, 0.010f},   {10, false, 0.010f}, {16, false, 0.016f},
               {250, false, 0.250f}, {900, false, 0.250f}, {900, true, 0.0f},   {16, true, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(frameSeconds(c.ms, c.paused), c.dt) << c.ms;
}

TEST(FrameTime, AverageStartsAtATenthAndFollowsTheLast20) {
  FrameAverage average;
  EXPECT_FLOAT_EQ(average.average(), 0.1f);
  EXPECT_NEAR(average.add(20), (19 * 0.1f + 0.02f) / 20, 1e-6f);
  for (int i = 0; i < 19; ++i) average.add(2);  // counted as 10 ms
  EXPECT_NEAR(average.average(), (19 * 0.01f + 0.02f) / 20, 1e-5f);
  for (int i = 0; i < 20; ++i) average.add(50);
  EXPECT_NEAR(average.average(), 0.05f, 1e-5f);
}

std::vector<std::string> gCalls;

template <int Slot>
void record(bool paused, float dt) {
  gCalls.push_back(std::string(worldSlotName(Slot)) + (paused ? " p" : "") + " " +
                   std::to_string(int(dt * 1000.0f + 0.5f)));
}

template <int... Slots>
void fillAll(WorldUpdateTable& table, std::integer_sequence<int, Slots...>) {
  ((table.slots[Slots] = record<Slots>), ...);
}

TEST(WorldUpdate, EverySlotInOrderWithSubStepsAndThePausedRules) {
  WorldUpdateTable table;
  fillAll(table, std::make_integer_sequence<int, kWorldSlotCount>{});
  gCalls.clear();
  SimTimer::resetClock();
  runWorldUpdate(table, 0.12f, false);
  const std::vector<std::string> flying = {"celestial 120",
                                           "mission generation 120",
                                           "projectile steps 40",
                                           "aircraft steps 40",
                                           "projectile steps 40",
                                           "aircraft steps 40",
                                           "projectile steps 40",
                                           "aircraft steps 40",
                                           "observer 120",
                                           "aircraft 120",
                                           "landmarks 120",
                                           "brigades 120",
                                           "tiles 120",
                                           "companies 120",
                                           "buildings 120",
                                           "vehicles 120",
                                           "air defence 120",
                                           "ground forces 120",
                                           "projectiles 120",
                                           "smoke 120",
                                           "fire 120",
                                           "explosions 120",
                                           "debris 120",
                                           "clouds 120",
                                           "effects 120",
                                           "sound 120"};
  EXPECT_EQ(gCalls, flying);
  EXPECT_FLOAT_EQ(SimTimer::now(), 0.12f);

  gCalls.clear();
  runWorldUpdate(table, 0.0f, true);
  const std::vector<std::string> paused = {"celestial p 0",   "mission generation p 0",
                                           "observer p 0",    "aircraft p 0",
                                           "tiles p 0",       "companies p 0",
                                           "buildings p 0",   "vehicles p 0",
                                           "air defence p 0", "ground forces p 0",
                                           "projectiles p 0", "smoke p 0",
                                           "fire p 0",        "explosions p 0",
                                           "debris p 0",      "clouds p 0",
                                           "effects p 0",     "sound p 0"};
  EXPECT_EQ(gCalls, paused);
}

TEST(WorldUpdate, EmptySlotsAreSkipped) {
  WorldUpdateTable table;
  table.slots[kSlotClouds] = record<kSlotClouds>;
  table.slots[kSlotAircraftSteps] = record<kSlotAircraftSteps>;
  gCalls.clear();
  runWorldUpdate(table, 0.25f, false);
  const std::vector<std::string> expected = {"aircraft steps 50", "aircraft steps 50",
                                             "aircraft steps 50", "aircraft steps 50",
                                             "aircraft steps 50", "clouds 250"};
  EXPECT_EQ(gCalls, expected);
}

template <int Slot>
void recordExit() {
  gCalls.push_back(flightExitSlotName(Slot));
}

template <int Slot>
void recordEnter() {
  gCalls.push_back(flightEnterSlotName(Slot));
}

TEST(FlightClassSlots, ExitDeletesInItsOrderAndSkipsEmptySlots) {
  FlightClassSlots slots;
  slots.exit[kExitClouds] = recordExit<kExitClouds>;
  slots.exit[kExitAircraft] = recordExit<kExitAircraft>;
  slots.exit[kExitWeaponTables] = recordExit<kExitWeaponTables>;
  slots.exit[kExitProjectiles] = recordExit<kExitProjectiles>;
  slots.enter[kEnterAircraft] = recordEnter<kEnterAircraft>;
  slots.enter[kEnterLandmarks] = recordEnter<kEnterLandmarks>;
  gCalls.clear();
  runFlightEnterSlots(slots);
  runFlightExitSlots(slots);
  const std::vector<std::string> expected = {"landmarks",     "aircraft", "projectiles",
                                             "weapon tables", "aircraft", "clouds"};
  EXPECT_EQ(gCalls, expected);
}

TEST(PlayerDown, EachLossSwitchesTheViewOnce) {
  PlayerDownWatch watch;
  PlayerAircraftState flying{true, false, false, false};
  PlayerAircraftState crashed{true, true, false, false};
  PlayerAircraftState shotDown{true, true, true, false};
  const struct {
    PlayerAircraftState player;
    uint32_t action;
    uint32_t state;
  } frames[] = {
      {flying, 0, 0},
      {crashed, kViewActionDown, 1},
      {crashed, 0, 1},  // still down: no second switch
      {flying, 0, 0},   // restored
      {shotDown, kViewActionDownWithState, 2},
      {shotDown, 0, 2},
      {{false, false, false, false}, 0, 2},  // gone: the state stays
      {flying, 0, 0},
      {{true, true, false, true}, 0, 0},  // an observer's aircraft switches nothing
  };
  int frame = 0;
  for (const auto& f : frames) {
    EXPECT_EQ(watch.update(f.player), f.action) << "frame " << frame;
    EXPECT_EQ(watch.state(), f.state) << "frame " << frame;
    ++frame;
  }
}

}  // namespace
