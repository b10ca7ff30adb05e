#include <gtest/gtest.h>

#include "records/FlyNowSettings.h"
#include "records/TransData.h"
#include "tests/support/TempFolder.h"
#include "tests/world/CountingRandom.h"
#include "world/missiongen/FlyNowSpawns.h"
#include "world/missiongen/Formation.h"
#include "world/missiongen/MissionRoute.h"
#include "world/missiongen/SpawnGrid.h"
#include "world/missiongen/SpawnerConfig.h"

namespace {

TEST(Formation, CodeOfEveryFlightSize) {
  const int codes[18] = {0, 0, 1, 2, 3, 4, 4, 5, 5, 6, 7, 7, 7, 8, 8, 8, 8, 0};
  for (int pilots = 0; pilots <= 17; ++pilots) {
    EXPECT_EQ(formationCode(pilots), uint32_t(codes[pilots])) << pilots;
    if (pilots >= 1 && pilots <= 16) {
      EXPECT_GE(formationSize(int(codes[pilots])), pilots);
    }
  }
  EXPECT_EQ(formationCode(-3), 0u);
}

TEST(Formation, SlotsSitInWorldAxesFromTheLeader) {
  const float span = 30.0f, w = span * 0.3048f;
  const struct {
    int slot;
    uint32_t code;
    Point3F expected;
  } cases[] = {
      {0, 8, {0, 0, 0}},
      {5, 0, {0, 0, 0}},  // one pilot, or seventeen: all on the way point
      {1, 1, {-182.88f, w, 3.048f}},
      {2, 2, {182.88f, -w, 3.048f}},
      {3, 3, {-365.76f, 2 * w, 6.096f}},
      {4, 3, {0, 0, 0}},
      {4, 4, {-182.88f, 2 * w, 6.096f}},
      {3, 4, {0, w, 3.048f}},
      {6, 5, {-914.4f, -w, 3.048f}},
      {7, 6, {182.88f, 2 * w, 0}},
      {4, 6, {-548.64f, 2 * w, 6.096f}},
      {9, 7, {182.88f, 3 * w, -3.048f}},
      {12, 8, {1463.04f, 8 * w, 24.384f}},
  };
  for (const auto& c : cases) {
    const Point3F p = formationOffset(c.slot, span, c.code);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << "slot " << c.slot << " code " << c.code;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << "slot " << c.slot << " code " << c.code;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << "slot " << c.slot << " code " << c.code;
  }
}

TEST(MissionRoute, ModesChainThePointsTheirWay) {
  TransData trans;
  CountingRandom::install(0.5f);
  const Point3F from(1000, 2000, 300), to(5000, 6000, 900);
  const struct {
    int mode;
    int count;
    bool throughMeet;  // the chain visits the meeting point
    bool startsAtTurn;
  } cases[] = {{1, 3, true, true}, {2, 2, false, true}, {0, 2, true, false}, {7, 2, true, false}};
  for (const auto& c : cases) {
    const MissionRoute route = makeRoute(trans, from, to, c.mode, 5, false);
    ASSERT_NE(route.first, nullptr);
    EXPECT_EQ(route.count, c.count);
    KVShell::KVWayPoint* p = route.first;
    EXPECT_EQ(p->previous, nullptr);
    if (c.startsAtTurn) {
      EXPECT_FLOAT_EQ(p->position.x, 3000.0f);  // halfway, from the draw of 0.5
      EXPECT_NEAR(p->position.z, 300.0f + 8000 * 0.3048f, 0.01f);
      EXPECT_EQ(p->firstAction, 5u);
      p = p->next;
    }
    if (c.throughMeet) {
      EXPECT_EQ(p->position.x, to.x);
      EXPECT_EQ(p->firstAction, 5u);
      EXPECT_EQ(p->secondAction, 5u);
      p = p->next;
    }
    // The chain ends at the start point, which carries the flight word.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position.x, from.x);
    EXPECT_EQ(p->firstAction, 2u);
    EXPECT_EQ(p->secondAction, 4u);
    EXPECT_EQ(p->flightWord, 5u);
    EXPECT_EQ(p->next, nullptr);
    EXPECT_EQ(p->goalLink, nullptr);
    EXPECT_NE(p->previous, nullptr);
    EXPECT_EQ(p->previous->next, p);
    EXPECT_EQ(p->previous->goalLink, p);
    EXPECT_EQ(p->landmark, -1);
  }
  // A dogfight turns where it starts.
  const MissionRoute dogfight = makeRoute(trans, from, to, 1, 0, true);
  EXPECT_EQ(dogfight.first->position.x, from.x);
  EXPECT_EQ(dogfight.first->position.z, from.z);
  CountingRandom::uninstall();
}

TEST(FlyNowSpawns, WaitForTheIntervalTheLastHostileAndRoomInTheSky) {
  FlyNowSettings settings{};
  settings.flags = FlyNowTimedSpawns | FlyNowLimitAircraft;
  settings.pilotsPerFlight = 3;
  settings.spawnedPilotsPerFlight = 1;
  settings.spawnMinutes = 5;
  FlyNowClock clock;
  const struct {
    uint32_t now;
    bool hostileUp;
    uint32_t aircraft;
    bool spawn;
    uint32_t lastAfter;
  } steps[] = {
      {1000, false, 1, false, 0},        // too soon after the flight began
      {300000, true, 1, false, 0},       // a hostile is still flying
      {300000, false, 1, true, 300000},  // the last one down: a new wave
      {400000, false, 1, false, 300000},
      {600000, false, 4, false, 600000},  // the sky is full; the interval starts again
      {700000, false, 2, false, 600000},
      {900000, false, 3, true, 900000},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(flyNowSpawnDue(settings, clock, s.now, s.hostileUp, s.aircraft), s.spawn) << s.now;
    EXPECT_EQ(clock.lastSpawnTime, s.lastAfter) << s.now;
  }
  // Without the flags only the hostile check holds it back.
  settings.flags = 0;
  EXPECT_TRUE(flyNowSpawnDue(settings, clock, 900001, false, 50));
  EXPECT_FALSE(flyNowSpawnDue(settings, clock, 900002, true, 0));
}

TEST(SpawnGrid, CellsOfATerrainAndTheirKinds) {
  SpawnGrid grid;
  grid.build(100000.0f, 70000.0f, 32768.0f, [](const Point3F& c) { return c.y > 40000 ? 4 : 1; });
  EXPECT_EQ(grid.cellsX(), 4);
  EXPECT_EQ(grid.cellsY(), 3);
  EXPECT_EQ(grid.cellOf(40000, 70000), 9);
  EXPECT_EQ(grid.cellOf(140000, 0), 4);  // x is not clipped: the next row
  EXPECT_EQ(grid.cellOf(-1, 0), -1);
  EXPECT_EQ(grid.cellOf(0, 200000), -1);
  EXPECT_EQ(grid.centreOf(9).x, 49152.0f);
  EXPECT_EQ(grid.centreOf(9).y, 81920.0f);
  const struct {
    int cell;
    int kind;
  } kinds[] = {{0, 2}, {1, 5}, {2, 4}, {3, 4}, {4, 2}, {6, 3}, {10, 3}, {11, 3}};
  for (const auto& k : kinds) EXPECT_EQ(spawnCellKind(grid.flagsOf(k.cell)), k.kind) << k.cell;
  EXPECT_EQ(spawnCellKind(0), 1);
  EXPECT_EQ(spawnCellKind(kCellWater), 0);
}

TEST(SpawnGrid, ChanceFromDistanceHeightAndLevel) {
  const Point3F centre(16384, 16384, 0);
  EXPECT_EQ(cellSpawnChance(Point3F(16384, 16384, 8000), centre, 0), 103);
  EXPECT_EQ(cellSpawnChance(Point3F(16384 + 32768, 16384, 500), centre, 4), 100 - 50 - 15 - 10);
  const struct {
    float metres;
    int bonus;
  } heights[] = {{999, -15}, {1000, -10}, {2999, -10}, {4999, -5},
                 {5000, 0},  {8999, 5},   {9000, 10}};
  for (const auto& h : heights) EXPECT_EQ(heightBonus(h.metres), h.bonus) << h.metres;
  const int bonus[5] = {10, 5, 0, -5, -10}, chance[5] = {50, 40, 30, 20, 10};
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(levelBonus(level), bonus[level]);
    EXPECT_EQ(levelChance(level), chance[level]);
  }
}

TEST(SpawnGrid, WeightedPickFollowsTheRunningSums) {
  const int32_t zeros[4] = {};
  EXPECT_EQ(weightedPick(zeros, 4), 3);
  const int32_t weights[4] = {0, 3, 0, 1};
  const struct {
    float draw;
    int index;
  } cases[] = {{0.0f, 1}, {0.74f, 1}, {0.76f, 3}, {0.999f, 3}};
  for (const auto& c : cases) {
    CountingRandom::install(c.draw);
    EXPECT_EQ(weightedPick(weights, 4), c.index) << c.draw;
  }
  CountingRandom::uninstall();
}

TEST(SpawnGrid, WeightsNoDrawCanBeMadeFromAreRefused) {
  const struct {
    const char* name;
    int32_t weights[3];
    bool drawable;
  } cases[] = {{"small", {0, 3, 1}, true},
               {"largest sum", {INT32_MAX - 2, 1, 0}, true},
               {"sum of 2^31", {INT32_MAX, 1, 0}, false},
               {"sum near 2^32", {INT32_MAX, INT32_MAX, 1}, false},
               {"negative", {5, -1, 5}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawableWeights(c.weights, 3), c.drawable);
    for (float draw : {0.0f, 0.5f, 0.999f}) {
      CountingRandom::install(draw);
      const int picked = weightedPick(c.weights, 3);
      if (!c.drawable) {
        EXPECT_EQ(picked, 2);
      }
      EXPECT_GE(picked, 0);
      EXPECT_LT(picked, 3);
    }
  }
  CountingRandom::uninstall();
  // A column of the compositions' weights past an int is refused whole, the
  // other columns and the formations kept.
  SpawnerConfig config;
  config.spawnerWeights[0][0][1] = INT32_MAX;
  config.spawnerWeights[0][1][1] = INT32_MAX;
  config.spawnerWeights[0][1][2] = 7;
  config.formationWeights[1][0] = -4;
  config.formationWeights[2][3] = 9;
  config.refuseUndrawableWeights();
  EXPECT_EQ(config.spawnerWeights[0][0][1], 0);
  EXPECT_EQ(config.spawnerWeights[0][1][1], 0);
  EXPECT_EQ(config.spawnerWeights[0][1][2], 7);
  EXPECT_EQ(config.formationWeights[1][0], 0);
  EXPECT_EQ(config.formationWeights[2][3], 9);
}

TEST(SpawnerConfig, ListsOfAnyWidthAndShortListsAsZeros) {
  int32_t out[5];
  readCommaList("12,-3, 400,7", out, 5);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], -3);
  EXPECT_EQ(out[2], 400);
  EXPECT_EQ(out[3], 7);
  EXPECT_EQ(out[4], 0);
  readCommaList("5,,x,9", out, 5);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 9);

  testsupport::TempFolder folder;
  folder.write("MissGen.ini",
               "[SPAWNERS]\nATTACK_GTYPE_3=0,12,0,0,0,7\nDEFEND_GTYPE_55=1\n"
               "[AERIAL_COMP]\nAERIAL_COMP_03=2,4,0,8\n"
               "[FORMATION_COMP]\nFormFighter=10,20,300\n");
  SpawnerConfig config;
  config.load(folder.file("MissGen.ini"));
  EXPECT_EQ(config.spawnerWeights[0][2][1], 12);
  EXPECT_EQ(config.spawnerWeights[0][2][5], 7);
  EXPECT_EQ(config.spawnerWeights[1][54][0], 1);
  EXPECT_EQ(config.compositionFlags[2], (1u << 2) | (1u << 4) | (1u << 8));
  EXPECT_EQ(config.compositionFlags[0], 0u);
  EXPECT_EQ(config.formationWeights[1][2], 300);
  EXPECT_EQ(config.formationWeights[1][3], 0);
  EXPECT_EQ(config.pickComposition(0, 1), 2);
  // A kind with no weight anywhere falls to the last composition.
  EXPECT_EQ(config.pickComposition(0, 3), 54);
  EXPECT_EQ(SpawnerConfig{}.pickComposition(2, 0), 54);
}

// The game's own file: at every mission level every kind of cell can bring
// flights, and every group that a composition adds has formation sizes.
TEST(SpawnerConfig, TheGamesFileSpawnsEverywhere) {
  SpawnerConfig config;
  config.load(testsupport::gameFolder() + "/MissGen.ini");
  const struct {
    uint32_t bit;
    int role;
  } groups[] = {{4, 0}, {64, 0}, {16, 2}, {256, 2}, {32, 4}, {512, 5}, {8, 1}, {128, 1}};
  for (int level = 0; level < kMissionLevels; ++level)
    for (int kind = 0; kind < kCellKinds; ++kind) {
      int busy = 0;
      for (int n = 0; n < kCompositions; ++n)
        if (config.compositionFlags[n] != 0) busy += config.spawnerWeights[level][n][kind];
      EXPECT_GT(busy, 0) << "level " << level << ", cell kind " << kind;
    }
  for (uint32_t flags : config.compositionFlags)
    for (const auto& g : groups) {
      if (!(flags & g.bit)) continue;
      int sizes = 0;
      for (int32_t w : config.formationWeights[g.role]) sizes += w;
      EXPECT_GT(sizes, 0) << "role " << g.role;
    }
  EXPECT_EQ(config.compositionFlags[54], 0u);  // the quiet sky
}

}  // namespace
