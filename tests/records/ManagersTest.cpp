#include "records/RecordLinks.h"
#include "records/TransData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the game object's game mode for one test.
class ScopedGameMode {
 public:
  explicit ScopedGameMode(uint32_t mode) { TransData::current()->gameMode = mode; }
  ~ScopedGameMode() { TransData::current()->gameMode = 0; }
  void set(uint32_t mode) { TransData::current()->gameMode = mode; }
};

using KVShell::FlightManager;
using KVShell::FlightPlan;
using KVShell::KVSquad;
using KVShell::Pilot;
using KVShell::PilotManager;
using KVShell::SquadManager;

// The master-list rule is the same for the three kinds.
template <typename Manager>
bool makeMaster(Manager& m, bool on) {
  if constexpr (requires { m.SetMaster(on); })
    return m.SetMaster(on);
  else
    return m.SetMasterList(on);
}
template <typename Manager>
bool isMaster(const Manager& m) {
  if constexpr (requires { m.IsMaster(); })
    return m.IsMaster();
  else
    return m.IsMasterList();
}

template <typename Manager>
class MasterRule : public ::testing::Test {};
using ManagerKinds = ::testing::Types<PilotManager, SquadManager, FlightManager>;
TYPED_TEST_SUITE(MasterRule, ManagerKinds);

TYPED_TEST(MasterRule, SecondMasterIsRefusedUntilTheFirstGivesUp) {
  TypeParam first, second;
  EXPECT_TRUE(makeMaster(first, true));
  EXPECT_TRUE(makeMaster(first, true));  // asking again changes nothing
  EXPECT_FALSE(makeMaster(second, true));
  EXPECT_FALSE(isMaster(second));
  EXPECT_TRUE(makeMaster(first, false));
  EXPECT_TRUE(makeMaster(second, true));
  EXPECT_TRUE(makeMaster(second, false));
}

TYPED_TEST(MasterRule, ANonMasterCannotReleaseTheMaster) {
  TypeParam master, other, third;
  ASSERT_TRUE(makeMaster(master, true));
  EXPECT_TRUE(makeMaster(other, false));  // harmless
  EXPECT_FALSE(makeMaster(third, true));  // the master still holds the role
  EXPECT_TRUE(isMaster(master));
  makeMaster(master, false);
}

TYPED_TEST(MasterRule, DestroyedMasterHandsTheRoleBack) {
  {
    TypeParam master;
    ASSERT_TRUE(makeMaster(master, true));
  }
  TypeParam next;
  EXPECT_TRUE(makeMaster(next, true));
  makeMaster(next, false);
}

TEST(PilotManager, OnlyTheMasterCreatesAndDeletes) {
  PilotManager master, reference;
  ASSERT_TRUE(master.SetMasterList(true));
  EXPECT_EQ(reference.NewPilot("x"), nullptr);
  Pilot* pilot = master.NewPilot("Brask");
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(records::livePilotCount(), 1u);
  EXPECT_FALSE(reference.DeletePilot(pilot));
  EXPECT_FALSE(master.DeletePilot(nullptr));
  EXPECT_TRUE(master.DeletePilot(pilot));
  EXPECT_EQ(records::livePilotCount(), 0u);
  master.SetMasterList(false);
}

TEST(PilotManager, DeleteIsRefusedWhenNoPilotIsLive) {
  PilotManager master;
  ASSERT_TRUE(master.SetMasterList(true));
  Pilot outsider;
  EXPECT_FALSE(master.DeletePilot(&outsider));
  master.SetMasterList(false);
}

TEST(PilotManager, GameModeThreeMakesMultiplayerPilots) {
  PilotManager master;
  ASSERT_TRUE(master.SetMasterList(true));
  ScopedGameMode mode(3);
  Pilot* network = master.NewPilot(nullptr);
  mode.set(1);
  Pilot* plain = master.NewPilot("Plain");
  ASSERT_TRUE(network && plain);
  EXPECT_EQ(network->kind, 1u);
  EXPECT_STREQ(network->name, "Default Name");
  EXPECT_EQ(plain->kind, 0u);
  EXPECT_STREQ(plain->name, "Plain");
  master.DeletePilot(network);
  master.DeletePilot(plain);
  master.SetMasterList(false);
}

TEST(PilotManager, ResetOfTheMasterDeletesOfAReferenceListForgets) {
  PilotManager master, reference;
  ASSERT_TRUE(master.SetMasterList(true));
  for (int i = 0; i < 3; ++i) {
    Pilot* pilot = master.NewPilot(nullptr);
    master.AddPilot(pilot);
    reference.AddPilot(pilot);
  }
  reference.Reset();
  EXPECT_EQ(reference.NumPilots(), 0u);
  EXPECT_EQ(records::livePilotCount(), 3u);
  master.Reset();
  EXPECT_EQ(master.NumPilots(), 0u);
  EXPECT_EQ(records::livePilotCount(), 0u);
  master.SetMasterList(false);
}

TEST(PilotManager, DeletedPilotLeavesTheGamesPilotList) {
  PilotManager master;
  ASSERT_TRUE(master.SetMasterList(true));
  Pilot* flying = master.NewPilot("Flying");
  Pilot* staying = master.NewPilot("Staying");
  master.AddPilot(flying);
  master.AddPilot(staying);
  gamePilotList.AddPilot(flying);
  gamePilotList.AddPilot(staying);
  master.RemovePilot(flying);
  master.DeletePilot(flying);
  ASSERT_EQ(gamePilotList.NumPilots(), 1u);
  EXPECT_EQ(gamePilotList.GetPilot(0), staying);
  master.Reset();
  EXPECT_EQ(gamePilotList.NumPilots(), 0u);
  master.SetMasterList(false);
}

TEST(PilotManager, AddRemoveGetAndFind) {
  PilotManager list(1004, 2);
  Pilot a, b, c;
  a.id = 5;
  b.id = uint32_t(-3);
  c.id = 9;
  b.player = 1;
  EXPECT_EQ(list.AddPilot(&a), 0u);
  EXPECT_EQ(list.AddPilot(&b), 1u);
  EXPECT_EQ(list.AddPilot(&c), 2u);  // grows past the first two slots
  EXPECT_EQ(list.GetPilot(3), nullptr);
  EXPECT_EQ(list.GetPlayerPilot(), &b);
  EXPECT_EQ(list.FindPilot(9), &c);
  EXPECT_EQ(list.FindPilot(1), nullptr);
  EXPECT_EQ(list.GetPlayerWithLowestID(), &b);  // the ids compare signed
  EXPECT_FALSE(list.SetCurrentPilot(3));
  EXPECT_TRUE(list.SetCurrentPilot(2));
  EXPECT_EQ(list.GetCurrentPilot(), &c);
  list.RemovePilot(&b);
  EXPECT_EQ(list.NumPilots(), 2u);
  EXPECT_EQ(list.GetPilot(1), &c);
  EXPECT_FALSE(list.Contains(&b));
  list.RemovePilot(&b);  // not there: nothing happens
  EXPECT_EQ(list.NumPilots(), 2u);
}

TEST(PilotManager, GuidIsLookedUpOnlyInMultiplayerRecords) {
  PilotManager list;
  Pilot plain, network(KVShell::MultiplayerPilot, nullptr);
  plain.guid = 77;  // a plain record's part is never consulted
  network.guid = 77;
  list.AddPilot(&plain);
  list.AddPilot(&network);
  EXPECT_EQ(list.FindPilotByGuid(77), &network);
  EXPECT_EQ(list.FindPilotByGuid(78), nullptr);
}

struct SortCase {
  const char* name;
  void (PilotManager::*sort)();
  void (*setKey)(Pilot&, float);
  std::vector<float> keys;
  std::vector<float> expected;
};

void setKills(Pilot& p, float v) { p.kills = int32_t(v); }
void setId(Pilot& p, float v) { p.id = uint32_t(int32_t(v)); }
void setFighter(Pilot& p, float v) {
  p.attributes[0].points = v / 2;
  p.attributes[1].points = v / 2;
}
void setBomber(Pilot& p, float v) {
  p.attributes[2].points = v - 1;
  p.attributes[5].points = 1;
}

class PilotSorts : public ::testing::TestWithParam<SortCase> {};

TEST_P(PilotSorts, SortsBestOrMostFirst) {
  const SortCase& c = GetParam();
  std::vector<Pilot> pilots(c.keys.size());
  PilotManager list;
  for (size_t i = 0; i < pilots.size(); ++i) {
    c.setKey(pilots[i], c.keys[i]);
    list.AddPilot(&pilots[i]);
  }
  (list.*c.sort)();
  for (size_t i = 0; i < c.expected.size(); ++i) {
    Pilot probe;
    c.setKey(probe, c.expected[i]);
    const Pilot* got = list.GetPilot(uint32_t(i));
    EXPECT_EQ(got->kills, probe.kills) << c.name << " at " << i;
    EXPECT_EQ(got->id, probe.id) << c.name << " at " << i;
    EXPECT_EQ(got->fighterSkill(), probe.fighterSkill()) << c.name << " at " << i;
    EXPECT_EQ(got->bombingSkill(), probe.bombingSkill()) << c.name << " at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PilotSorts,
    ::testing::Values(
        SortCase{"kills", &PilotManager::SortByKills, setKills, {1, 5, 3}, {5, 3, 1}},
        SortCase{"id", &PilotManager::SortByID, setId, {-1, 4, 2}, {4, 2, -1}},
        SortCase{"fighter", &PilotManager::SortByFighterSkills, setFighter, {10, 2, 7}, {10, 7, 2}},
        SortCase{
            "bomber", &PilotManager::SortByBombingSkills, setBomber, {3, 9, 6, 9}, {9, 9, 6, 3}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(PilotManager, EqualSkillsKeepTheirOrder) {
  Pilot a, b, c;
  a.attributes[0].points = 5;
  b.attributes[0].points = 5;
  c.attributes[0].points = 8;
  PilotManager list;
  list.AddPilot(&a);
  list.AddPilot(&b);
  list.AddPilot(&c);
  list.SortByFighterSkills();
  EXPECT_EQ(list.GetPilot(0), &c);
  // The exchange sort moved a behind b when c took the first place; equal keys
  // are never exchanged after that.
  EXPECT_EQ(list.GetPilot(1), &b);
  EXPECT_EQ(list.GetPilot(2), &a);
}

TEST(PilotManager, AdjustedKillsSortOnlyInANetworkGame) {
  ScopedGameMode mode(1);
  Pilot a(KVShell::MultiplayerPilot, nullptr), b(KVShell::MultiplayerPilot, nullptr);
  a.adjustedKills = 1.0f;
  b.adjustedKills = 4.0f;
  PilotManager list;
  list.AddPilot(&a);
  list.AddPilot(&b);
  list.SortByAdjustedKills();
  EXPECT_EQ(list.GetPilot(0), &a);
  mode.set(3);
  list.SortByAdjustedKills();
  EXPECT_EQ(list.GetPilot(0), &b);
}

TEST(SquadManager, AddNullGivesTheCapacityAndGetIsBounded) {
  SquadManager list(3);
  KVSquad a;
  EXPECT_EQ(list.AddSquad(nullptr), 0u);
  EXPECT_EQ(list.AddSquad(&a), 0u);
  EXPECT_EQ(list.AddSquad(nullptr), 3u);
  EXPECT_EQ(list.NumSquads(), 1u);
  EXPECT_EQ(list.GetSquad(1), nullptr);
  EXPECT_FALSE(list.IsInitialized());
  list.Reset();
  EXPECT_TRUE(list.IsInitialized());
}

TEST(SquadManager, OnlyTheMasterCreatesAndDeletes) {
  SquadManager master, reference;
  ASSERT_TRUE(master.SetMaster(true));
  EXPECT_EQ(reference.NewSquad(), nullptr);
  KVSquad* squad = master.NewSquad();
  ASSERT_NE(squad, nullptr);
  EXPECT_FALSE(reference.DeleteSquad(squad));
  EXPECT_TRUE(master.DeleteSquad(squad));
  EXPECT_FALSE(master.DeleteSquad(squad));  // no squadron is live any more
  master.SetMaster(false);
}

int drawsSeen = 0;
int countingDraw(int lower, int upper) {
  ++drawsSeen;
  return drawsSeen % 2 ? lower : upper;
}

TEST(SquadManager, RandomSquadOfATypeDrawsAtMostAHundredTimes) {
  records::RecordLinks links;
  links.randomInt = countingDraw;
  records::setRecordLinks(links);
  KVSquad fighter, bomber;
  fighter.squadronType = KVShell::FighterSquadron;
  bomber.squadronType = KVShell::BomberSquadron;
  SquadManager list;
  list.AddSquad(&bomber);
  list.AddSquad(&fighter);

  drawsSeen = 0;
  EXPECT_EQ(list.FindRndSquad(KVShell::FighterSquadron), &fighter);
  EXPECT_EQ(drawsSeen, 2);
  drawsSeen = 0;
  EXPECT_EQ(list.FindRndSquad(KVShell::ThirdSquadron), nullptr);
  EXPECT_EQ(drawsSeen, 100);

  SquadManager empty;
  drawsSeen = 0;
  EXPECT_EQ(empty.FindRndSquad(KVShell::FighterSquadron), nullptr);
  EXPECT_EQ(drawsSeen, 0);
  records::resetRecordLinks();
}

TEST(FlightManager, AddStampsIdsFromZeroAgainAfterReset) {
  FlightManager list;
  FlightPlan a, b, c, d;
  EXPECT_EQ(list.AddFlight(&a), 0u);
  EXPECT_EQ(list.AddFlight(&b), 1u);
  EXPECT_EQ(list.AddFlight(&c), 2u);
  EXPECT_EQ(c.id, 2u);
  list.Reset();
  EXPECT_EQ(list.GetNumFlights(), 0u);
  EXPECT_EQ(list.AddFlight(&d), 0u);
}

TEST(FlightManager, WalkingStopsAtBothEnds) {
  FlightManager list;
  FlightPlan a, b, c;
  EXPECT_EQ(list.GetFirstFlight(), nullptr);  // no array yet
  list.AddFlight(&a);
  list.AddFlight(&b);
  list.AddFlight(&c);
  EXPECT_EQ(list.GetLastFlight(), &c);
  EXPECT_EQ(list.GetNextFlight(), nullptr);
  EXPECT_EQ(list.GetPrevFlight(), &b);
  EXPECT_EQ(list.GetFirstFlight(), &a);
  EXPECT_EQ(list.GetNextFlight(), &b);
  EXPECT_EQ(list.GetFirstFlight(), &a);
  EXPECT_EQ(list.GetPrevFlight(), nullptr);
}

TEST(FlightManager, AbsentFlightHasIndexHundredAndIsNotRemoved) {
  FlightManager list;
  FlightPlan held, absent;
  EXPECT_FALSE(list.RemoveFlight(&held));  // empty list
  list.AddFlight(&held);
  EXPECT_EQ(list.GetFlightIndex(&absent), 100u);
  EXPECT_EQ(list.GetFlightIndex(nullptr), 100u);
  EXPECT_FALSE(list.RemoveFlight(&absent));
  EXPECT_EQ(list.GetNumFlights(), 1u);
}

TEST(FlightManager, RemoveTakesTheGivenFlightEvenWhenAnotherSharesItsId) {
  FlightManager list, other;
  FlightPlan first, second;
  list.AddFlight(&first);    // id 0
  other.AddFlight(&second);  // id 0 as well
  list.AddFlight(&second);   // restamped 1
  second.id = 0;             // two held flights with one id
  EXPECT_TRUE(list.RemoveFlight(&second));
  EXPECT_EQ(list.GetNumFlights(), 1u);
  EXPECT_EQ(list.GetFlight(0), &first);
}

TEST(FlightManager, PlayerFlightIsFound) {
  FlightManager list;
  FlightPlan a, b;
  b.playerFlight = 1;
  list.AddFlight(&a);
  EXPECT_EQ(list.GetPlayerFlight(), nullptr);
  list.AddFlight(&b);
  EXPECT_EQ(list.GetPlayerFlight(), &b);
}

TEST(FlightManager, AListHoldsAtMostNinetyNineFlights) {
  FlightManager list;
  std::vector<FlightPlan> flights(100);
  for (int i = 0; i < 99; ++i) ASSERT_EQ(list.AddFlight(&flights[i]), uint32_t(i));
  EXPECT_EQ(list.AddFlight(&flights[99]), FlightManager::kNoFlightId);
  EXPECT_EQ(list.GetNumFlights(), 99u);
  EXPECT_EQ(list.GetFlightIndex(&flights[98]), 98u);
}

TEST(FlightManager, MasterResetDeletesItsFlights) {
  FlightManager master, reference;
  ASSERT_TRUE(master.SetMasterList(true));
  EXPECT_EQ(reference.NewFlight(), nullptr);
  for (int i = 0; i < 3; ++i) master.AddFlight(master.NewFlight());
  EXPECT_EQ(records::liveFlightCount(), 3u);
  EXPECT_FALSE(reference.DeleteFlight(master.GetFlight(0)));
  master.Reset();
  EXPECT_EQ(records::liveFlightCount(), 0u);
  master.SetMasterList(false);
}

}  // namespace
