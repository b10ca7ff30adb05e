// Player markings of the third game type: slots, their material copies and
// the announcements.

#include "net/chat/Chat.h"
#include "net/game/GameData.h"
#include "tests/net/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class Marking : public gametest::NetGameTest {
 protected:
  void SetUp() override {
    NetGameTest::SetUp();
    data.gameType = kDadAdoRizuze;
    for (uint32_t id : {3u, 4u, 5u, 40u, 41u}) {
      addPilot(id, ("pilot" + std::to_string(id)).c_str());
      world_.aircraft.insert(id);
    }
  }
  GameData& data = gameData();
  int owned() const {
    int n = 0;
    for (uint16_t owner : data.slotOwner) n += owner != 0;
    return n;
  }
};

TEST_F(Marking, AKillMovesTheMarkToTheVictor) {
  data.slotCount = 2;
  data.checkForGrivonChange(3, 0, 1, -1);
  EXPECT_EQ(data.slotOwner[0], 3);
  EXPECT_EQ(world_.liveMarkings.size(), 1u);
  data.checkForGrivonChange(4, 3, 0, -1);
  EXPECT_EQ(data.slotOwner[0], 4);
  EXPECT_EQ(world_.calls.back(), "mark 4 255");  // slot 0's colour
  EXPECT_EQ(world_.liveMarkings.size(), 1u);
  EXPECT_EQ(world_.doubleDeletes, 0);
  EXPECT_GT(Chat::logSize, 0);
}

TEST_F(Marking, SameOwnersWithoutForceOnlyRelease) {
  data.slotCount = 1;
  data.checkForGrivonChange(3, 0, 1, -1);
  const int lines = Chat::logSize;
  data.checkForGrivonChange(3, 3, 0, -1);
  EXPECT_EQ(owned(), 0);
  EXPECT_TRUE(world_.liveMarkings.empty());
  EXPECT_EQ(Chat::logSize, lines + 1);  // "a mark is free again"
}

TEST_F(Marking, SlotCountsFromTheServerStayWithinTheEightSlots) {
  for (int count : {0, 8, 100, -3}) {
    data.init();
    data.gameType = kDadAdoRizuze;
    data.slotCount = count;
    for (uint32_t id : {3u, 4u, 5u, 40u, 41u}) data.checkForGrivonChange(int(id), 0, 1, -1);
    for (int slot = 0; slot < 12; ++slot) data.checkForGrivonChange(41, 0, 1, slot);
    EXPECT_EQ(owned(), std::clamp(count, 0, 5)) << count;
    data.resetTextures();
    EXPECT_EQ(owned(), 0);
    EXPECT_TRUE(world_.liveMarkings.empty()) << count;
  }
  EXPECT_EQ(world_.doubleDeletes, 0);
}

TEST_F(Marking, ResetReleasesEveryMarkingEvenOfAircraftThatHaveGone) {
  data.slotCount = 8;
  for (uint32_t id : {40u, 41u, 3u}) data.checkForGrivonChange(int(id), 0, 1, -1);
  world_.aircraft.erase(41);
  data.checkForGrivonChange(0, 41, 0, -1);  // its aircraft is gone: released all the same
  EXPECT_EQ(owned(), 2);
  data.resetTextures();
  EXPECT_EQ(owned(), 0);
  EXPECT_TRUE(world_.liveMarkings.empty());
  EXPECT_EQ(world_.deletedMarkings, 3);
}

TEST_F(Marking, OnlyTheThirdGameTypeMarks) {
  data.gameType = kTeamMelee;
  data.checkForGrivonChange(3, 0, 1, -1);
  EXPECT_EQ(owned(), 0);
  EXPECT_TRUE(world_.calls.empty());
}

TEST_F(Marking, NoAircraftNoMark) {
  data.slotCount = 2;
  data.checkForGrivonChange(99, 0, 1, -1);
  EXPECT_EQ(owned(), 0);
}

}  // namespace
