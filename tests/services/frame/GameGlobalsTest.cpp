#include "services/frame/GameGlobals.h"

#include "platform/Clock.h"
#include "records/Pilot.h"
#include "records/RecordLinks.h"
#include "services/frame/GameRecordLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(GameGlobals, RandomCombinesThreeGenerators) {
  GameGlobals game;
  game.seedRandom(1, 1, 1);
  EXPECT_FLOAT_EQ(game.random(), 544.0f / 65536.0f);
  int32_t s1, s2, s3;
  game.getSeeds(&s1, &s2, &s3);
  EXPECT_EQ(s1, 179);
  EXPECT_EQ(s2, 183);
  EXPECT_EQ(s3, 182);
  // Second step: 179^2 mod 32771, 183^2 mod 32779, 182^2 mod 32783.
  float want = static_cast<float>((32041 + 33489 % 32779 + 33124 % 32783) & 0xFFFF) / 65536.0f;
  EXPECT_FLOAT_EQ(game.random(), want);
}

TEST(GameGlobals, SeedsAreSignedRemainders) {
  GameGlobals game;
  game.seedRandom(-1, 32779 + 5, 2 * 32783);
  int32_t s1, s2, s3;
  game.getSeeds(&s1, &s2, &s3);
  EXPECT_EQ(s1, -1);
  EXPECT_EQ(s2, 5);
  EXPECT_EQ(s3, 0);
}

TEST(GameGlobals, ResultsStayBelowOneAndASumOfTwoToTheSixteenGivesZero) {
  GameGlobals game;
  game.seedRandom(11717, 25435, 0);  // next seeds 32770 and 32766: a sum of 65536
  EXPECT_EQ(game.random(), 0.0f);
  game.seedRandom(0, 0, 0);
  EXPECT_EQ(game.random(), 0.0f);  // zero seeds stay zero
  game.seedRandom(12345, 2222, 31111);
  for (int i = 0; i < 100000; ++i) {
    float r = game.random();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

uint32_t fakeTick = 0;
uint32_t readFakeTick() { return fakeTick; }

TEST(GameGlobals, FrameClockMeasuresAcrossTheTickWrap) {
  fakeTick = 0xFFFFFFF0u;
  plat::setTickSource(readFakeTick);
  GameGlobals game;
  fakeTick = 0x10;
  game.tick();
  EXPECT_EQ(game.getFrameTime(), 0x20u);
  EXPECT_EQ(game.getLastTick(), 0x10u);
  plat::setTickSource(nullptr);
}

TEST(GameGlobals, ClockFlagsSetClearToggleAndTest) {
  GameGlobals game;
  game.setFlags(0b101);
  EXPECT_TRUE(game.testFlags(0b101));
  EXPECT_FALSE(game.testFlags(0b111));
  game.clearFlags(0b100);
  game.toggleFlags(0b011);
  EXPECT_EQ(game.getFlags(), 0b010u);
  EXPECT_FLOAT_EQ(game.getNightTimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(game.getDayTimeScale(), 1.0f);
}

TEST(GameGlobals, SeasonAndTheatreLiveBesideTheObject) {
  EXPECT_EQ(currentTheatre(), 2u);
  GameGlobals::setSeason(1);
  EXPECT_EQ(GameGlobals::getSeason(), 1);
  setCurrentTheatre(4);
  EXPECT_EQ(currentTheatre(), 4u);
}

}  // namespace

namespace {

TEST(GameGlobals, AChanceTestDrawsOneValue) {
  GameGlobals game, twin;
  game.seedRandom(1, 1, 1);
  twin.seedRandom(1, 1, 1);
  EXPECT_TRUE(game.randomChance(0.0f));  // 1 in 1: always
  twin.random();
  EXPECT_EQ(game.random(), twin.random());
  game.seedRandom(1, 1, 1);
  EXPECT_TRUE(game.randomChance(2.0f));  // 544 / 65536 is below 1 / 3
  game.seedRandom(11717, 25435, 1);      // next value (65536 + 182) low 16 bits / 65536 = 0.0028
  EXPECT_TRUE(game.randomChance(99.0f));
  game.seedRandom(11717, 25435, 1);
  EXPECT_FALSE(game.randomChance(999.0f));
  game.seedRandom(32770, 32778, 32782);  // next seeds 32592, 32596, 32601: value near 0.49
  EXPECT_FALSE(game.randomChance(2.0f));
}

TEST(GameGlobals, SeasonsFollowTheMissionDate) {
  struct Case {
    int month, day;
    uint8_t season;
  };
  const Case cases[] = {{3, 20, 0},  {3, 19, 2}, {9, 19, 0}, {9, 20, 1}, {12, 20, 1},
                        {12, 21, 2}, {1, 1, 2},  {6, 1, 0},  {11, 30, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameGlobals::seasonOf(c.month, c.day), c.season) << c.month << "/" << c.day;
  }
}

TEST(GameGlobals, TheRecordsReachTheGameObjectThroughTheirLinks) {
  GameGlobals& game = gameGlobals();
  EXPECT_EQ(&game, &gameGlobals());
  installGameRecordLinks();
  EXPECT_EQ(TransData::current(), &game.getTransData());
  EXPECT_EQ(game.getTransData().quitRequested, 0);
  KVShell::Pilot pilot{};
  game.setLocalPilot(&pilot);
  EXPECT_EQ(records::localPilot(), &pilot);
  game.setLocalPilot(nullptr);
  // The draw is the game object's: its seeds give the same integers again,
  // and they vary (the records' own default always gives the lower bound).
  game.seedRandom(11, 22, 33);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(records::randomInt(2, 9));
  game.seedRandom(11, 22, 33);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(records::randomInt(2, 9), first[i]);
    EXPECT_GE(first[i], 2);
    EXPECT_LE(first[i], 9);
  }
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 20);
  records::resetRecordLinks();
}

}  // namespace
