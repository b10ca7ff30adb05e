#include "records/FlyablePlaneList.h"
#include "records/PilotManager.h"
#include "records/RecordLinks.h"
#include "services/texts/Texts.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using KVShell::Pilot;

TEST(FlyablePlaneList, InitBuildsTheFortySevenTypesOnce) {
  testsupport::ScopedCurrentFolder inGame(testsupport::gameFolder());  // the game's texts
  records::RecordLinks links;
  links.simString = loadSimString;
  records::setRecordLinks(links);
  FlyablePlaneList list;
  EXPECT_EQ(list[17], nullptr);  // nothing before Init
  list.Init();
  ASSERT_NE(list[17], nullptr);
  EXPECT_STREQ(list[17]->identifier, "AC_Messerschmitt_Bf109E");
  EXPECT_STREQ(list[17]->displayName, "Messerschmitt Bf 109 E");
  EXPECT_EQ(list[17]->aircraftType, 17u);
  EXPECT_EQ(list[17]->classWord, 17u);
  EXPECT_EQ(list[17]->factor, 0.25f);
  EXPECT_TRUE(list[17]->startOfService == UTDate(1, 1, 1941));
  EXPECT_TRUE(list[17]->endOfService == UTDate(1, 1, 1944));
  EXPECT_STREQ(list[0]->identifier, "AC_CANT_Z506B");
  EXPECT_STREQ(list[46]->identifier, "AC_Piper_L4_Grasshopper");
  records::resetRecordLinks();

  FlyablePlane* before = list[5];
  list.Init();
  EXPECT_EQ(list[5], before);
}

TEST(FlyablePlaneList, IndexOutsideTheTypesGivesNull) {
  FlyablePlaneList list;
  list.Init();
  EXPECT_EQ(list[47], nullptr);
  EXPECT_EQ(list[-1], nullptr);
  EXPECT_EQ(list[255], nullptr);
  EXPECT_EQ(toAircraftType(46), 46u);
  EXPECT_EQ(toAircraftType(47), NoAircraftType);
  EXPECT_EQ(toAircraftType(1000), NoAircraftType);
}

TEST(FlyablePlaneList, ListThatWasNeverInitialisedIsDestroyedCleanly) {
  FlyablePlaneList list;
  EXPECT_FALSE(list.IsInitialised());
}

TEST(FlyablePlaneList, AvailableNeedsAllThreeSets) {
  FlyablePlaneList list;
  list.Init();
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(3)), 0);  // the available set starts empty
  list.MakePlaneAvailable(AircraftType(3));
  list.MakePlaneAvailable(AircraftType(40));
  list.MakePlaneAvailable(NoAircraftType);  // not a type: ignored
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(3)), 1);
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(40)), 1);
  EXPECT_EQ(list.ExtractAvailablePlanes()[1], 1u << 8);
  list.SetHistoricalSubset(UTDate(6, 1, 1940));
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(3)), 0);
  list.SetHistoricalSubset();
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(3)), 1);
  list.ResetAvailablePlanes();
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(3)), 0);
  const uint32_t words[2] = {0xFFFFFFFF, 0x7FFF};
  EXPECT_EQ(list.SetAvailablePlanes(words)[1], 0x7FFFu);
  EXPECT_EQ(list.IsPlaneAvailable(AircraftType(46)), 1);
}

TEST(FlyablePlaneList, HistoricalSetFollowsTheServiceDates) {
  FlyablePlaneList list;
  list.Init();
  uint32_t* none = list.SetHistoricalSubset(UTDate(6, 1, 1940));
  EXPECT_EQ(none[0], 0u);
  EXPECT_EQ(none[1], 0u);
  uint32_t* all = list.SetHistoricalSubset(UTDate(6, 1, 1941));
  EXPECT_EQ(all[0], 0xFFFFFFFFu);
  EXPECT_EQ(all[1], 0x7FFFu);
  // A type out of service by the date is not historical; one whose end date is
  // not given (before 1918) stays.
  list[4]->endOfService = UTDate(1, 1, 1942);
  list[5]->endOfService = UTDate();
  uint32_t* late = list.SetHistoricalSubset(UTDate(6, 1, 1943));
  EXPECT_FALSE(late[0] & (1u << 4));
  EXPECT_TRUE(late[0] & (1u << 5));
  EXPECT_TRUE(late[0] & (1u << 6));
}

uint32_t limit = 8;
uint32_t testLimit() { return limit; }
const Pilot* localPilot = nullptr;

class TeamSubset : public ::testing::Test {
 protected:
  void SetUp() override {
    records::RecordLinks links;
    links.playerLimit = testLimit;
    links.localPilot = [] { return localPilot; };
    records::setRecordLinks(links);
    list.Init();
    const uint32_t all[2] = {0xFFFFFFFF, 0x7FFF};
    list.SetAvailablePlanes(all);
    pilots.reserve(16);
  }
  void TearDown() override {
    gamePilotList.Reset();
    records::resetRecordLinks();
    localPilot = nullptr;
    limit = 8;
  }
  Pilot& addPilot(uint32_t side, uint32_t type) {
    pilots.emplace_back();
    pilots.back().side = side;
    pilots.back().aircraftType = type;
    gamePilotList.AddPilot(&pilots.back());
    return pilots.back();
  }
  std::vector<AircraftType> availableTypes() {
    std::vector<AircraftType> types;
    for (uint32_t t = 0; t < kFlyableTypeCount; ++t)
      if (list.IsPlaneAvailable(AircraftType(t))) types.push_back(AircraftType(t));
    return types;
  }

  FlyablePlaneList list;
  std::vector<Pilot> pilots;
};

TEST_F(TeamSubset, AxisTeamWithFewTypesFliesTheAxisTypes) {
  addPilot(0, 1);
  addPilot(0, 2);
  addPilot(0, 3);
  addPilot(2, 30);  // another side: not counted
  list.SetAvailableSubset(TeamAxis);
  std::vector<AircraftType> types = availableTypes();
  ASSERT_EQ(types.size(), 19u);
  EXPECT_EQ(types.front(), 0u);
  EXPECT_EQ(types.back(), 18u);
}

TEST_F(TeamSubset, AxisTeamWithHalfTheLimitInTypesFliesOnlyThose) {
  addPilot(0, 1);
  addPilot(0, 2);
  addPilot(0, 3);
  addPilot(0, 9);
  list.SetAvailableSubset(TeamAxis);
  EXPECT_EQ(availableTypes(), (std::vector<AircraftType>{AircraftType(1), AircraftType(2),
                                                         AircraftType(3), AircraftType(9)}));
}

TEST_F(TeamSubset, TheLocalPilotIsNotCounted) {
  addPilot(0, 1);
  addPilot(0, 2);
  addPilot(0, 3);
  localPilot = &addPilot(0, 9);
  list.SetAvailableSubset(TeamAxis);
  EXPECT_EQ(availableTypes().size(), 19u);
}

TEST_F(TeamSubset, AlliedTeamCountsSidesTwoAndThree) {
  addPilot(2, 30);
  addPilot(3, 33);
  addPilot(1, 3);  // not allied
  list.SetAvailableSubset(TeamAllied);
  std::vector<AircraftType> types = availableTypes();
  ASSERT_EQ(types.size(), 24u);
  EXPECT_EQ(types.front(), 19u);
  EXPECT_EQ(types.back(), 42u);
  addPilot(2, 40);
  addPilot(3, 41);
  list.SetAvailableSubset(TeamAllied);
  EXPECT_EQ(availableTypes().size(), 4u);
}

TEST_F(TeamSubset, TeamThreeClearsTheAvailableSet) {
  list.SetAvailableSubset(TeamNone);
  EXPECT_TRUE(availableTypes().empty());
  EXPECT_EQ(list.ExtractAvailablePlanes()[0], 0u);
  list.SetAvailableSubset(TeamAny);
  EXPECT_TRUE(availableTypes().empty());
}

TEST_F(TeamSubset, AnyOtherTeamNarrowsOnlyAtTheFullLimit) {
  limit = 3;
  addPilot(0, 1);
  addPilot(2, 30);
  list.SetAvailableSubset(TeamAny);
  EXPECT_EQ(availableTypes().size(), 47u);
  addPilot(1, 200);  // a damaged type counts as none (47), not as a bit past the set
  list.SetAvailableSubset(TeamAny);
  EXPECT_EQ(availableTypes(), (std::vector<AircraftType>{AircraftType(1), AircraftType(30)}));
}

}  // namespace
