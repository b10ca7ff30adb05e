// The default theatre's Allied targets as the Axis flies against them: the
// shell's attack and sweep generators pick their targets from the theatre's
// landmark file, and the flight, with the view at a picked target, must bring
// the Allies' objects into the world about it, of the kind the target is.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "records/GameMode.h"
#include "records/TransData.h"
#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/MissionTables.h"
#include "shell/campaign/TargetList.h"
#include "shell/missions/AttackMission.h"
#include "shell/missions/FighterMission.h"
#include "tests/support/TempFolder.h"
#include "tests/world/GroundWorld.h"
#include "toolbox/random/TBRandom.h"
#include "world/entity/ObjectClass.h"

namespace {

constexpr uint32_t kTheatre = 2;
constexpr int32_t kAxisHome = 0;       // El Aouina
constexpr uint32_t kAxisAircraft = 3;  // the fixtures' Axis type
constexpr uint32_t kFirstAlliedSide = 2;
constexpr float kNear = 1609.344f;  // a mile about the target
constexpr int kAnyType = -1;

// The mission kinds flown against ground targets: close support, the three
// interdictions and the sweep.
const int kAttackKinds[] = {10, 11, 12, 13};
constexpr int kSweep = 6;

struct GroundObject {
  uint8_t objectClass;
  int type;
};

// What must stand about a target of the landmark type: the objects of the
// place it names.
std::vector<GroundObject> wantedAbout(uint32_t targetType) {
  if (targetType == 0 || (targetType >= 34 && targetType <= 36)) return {{9, 59}};  // the strip
  if (targetType >= 6 && targetType <= 29) return {{6, kAnyType}, {8, kAnyType}};
  if (targetType == 4 || (targetType >= 30 && targetType <= 33)) return {{9, 5}};  // a span
  if (targetType == 3 || targetType == 37 || targetType == 38) return {{9, 27}};   // station
  if (targetType == 2 || (targetType >= 39 && targetType <= 41)) return {{8, 3}, {9, 8}};
  if (targetType == 5 || targetType == 43 || targetType == 44) return {{9, 15}};  // the hall
  return {{9, kAnyType}};  // a city's buildings
}

// The transfer block of a Fly Now flight of the Axis from El Aouina: one
// squadron of four pilots, the first of them the player.
struct AxisSquadron {
  AxisSquadron() {
    data->theatre = kTheatre;
    data->pilots.SetMasterList(true);
    data->squadrons.SetMaster(true);
    data->flights.SetMasterList(true);
    data->gameMode = records::kFlyNowGameMode;
    data->flyNow.pilotsPerFlight = 4;
    data->flyNow.playerAircraftType = kAxisAircraft;
    squad = data->squadrons.NewSquad();
    squad->id = int32_t(data->squadrons.AddSquad(squad));
    squad->side = 0;
    squad->squadronType = KVShell::FighterSquadron;
    squad->homeLandmark = kAxisHome;
    squad->aircraftType = kAxisAircraft;
    for (uint32_t i = 0; i < 4; ++i) {
      KVShell::Pilot* p = data->pilots.NewPilot("Pilot");
      p->squadron = uint32_t(squad->id);
      squad->members[i] = data->pilots.AddPilot(p);
    }
    squad->memberCount = 4;
    data->pilots.GetPilot(squad->members[0])->player = 1;
  }
  ~AxisSquadron() {
    data->flights.Reset();
    data->ResetWaypoints();
    data->pilots.Reset();
    data->squadrons.Reset();
  }
  std::unique_ptr<TransData> data = std::make_unique<TransData>();
  KVShell::KVSquad* squad;
};

class AlliedTargets : public GroundWorld {
 protected:
  std::unique_ptr<testsupport::ScopedCurrentFolder> inGame;
  campaign::LandmarkTable table;
  std::unique_ptr<campaign::TargetList> list = std::make_unique<campaign::TargetList>();

  void SetUp() override {
    GroundWorld::SetUp();
    inGame = std::make_unique<testsupport::ScopedCurrentFolder>(testsupport::gameFolder());
    ResourceStream::resetLookup();
    ASSERT_TRUE(campaign::aircraftTable().Load());
    list->BuildFromLandmarks(table, kTheatre, nullptr);
    ASSERT_GT(list->Count(), 0u);
  }
  void TearDown() override {
    GroundWorld::TearDown();
    inGame.reset();
  }

  // Every target the generator can be sent to for its mission type: the
  // candidates of each landmark type the type's roles draw.
  template <typename Finder>
  std::set<uint32_t> candidates(missions::RouteMission& mission, Finder find) {
    std::set<uint32_t> out;
    for (const campaign::RoleRow* r = campaign::kRoleTable; r->missionType != -1; ++r) {
      if (r->missionType != mission.MissionType() || !find(r->landmarkType)) continue;
      for (uint32_t i = 0; i < mission.CandidateCount(); ++i)
        out.insert(mission.Candidate(i)->landmark);
    }
    return out;
  }

  // The Allies' objects within a mile of the place once the view is there.
  std::vector<GroundObject> alliedObjectsAbout(const ::Landmark& target) {
    const Point3F at = *target.getPosition();
    world::setViewerPosition(at);
    Landmark::updateAll(false, 0.05f);
    std::vector<GroundObject> found;
    WorldIterator* it = world.acquireIterator();
    for (uint8_t c : {kClassVehicles, kClassAirDefense, kClassGroundForces, kClassBuildings})
      it->selectClass(c);
    for (Entity* e = it->first(); e; e = it->next()) {
      const Point3F& p = *e->getPosition();
      if (e->getSide() >= kFirstAlliedSide && std::hypot(p.x - at.x, p.y - at.y) < kNear)
        found.push_back({uint8_t(e->getObjectClass()), int(e->getType())});
    }
    world.releaseIterator(it);
    Landmark::releaseAll();
    return found;
  }

  void expectTargetsBroughtIn(const std::set<uint32_t>& ids, int kind) {
    std::map<uint32_t, ::Landmark*> byId;
    for (::Landmark* l : ::Landmark::all()) byId[l->getId()] = l;
    for (uint32_t id : ids) {
      ASSERT_TRUE(byId.count(id)) << "kind " << kind << ": no landmark " << id;
      const ::Landmark& target = *byId[id];
      SCOPED_TRACE("kind " + std::to_string(kind) + ", " + target.getName());
      EXPECT_GE(target.getSide(), kFirstAlliedSide);
      bool wanted = false;
      for (const GroundObject& o : alliedObjectsAbout(target))
        for (const GroundObject& w : wantedAbout(target.getType()))
          wanted |= o.objectClass == w.objectClass && (w.type == kAnyType || o.type == w.type);
      EXPECT_TRUE(wanted) << "nothing of its kind within a mile of target " << id << " (type "
                          << int(target.getType()) << ")";
    }
  }
};

TEST_F(AlliedTargets, EveryAttackOfTheAxisFindsItsTargetsStanding) {
  ASSERT_TRUE(::Landmark::loadAll("Lndmrks2.dat"));
  for (int kind : kAttackKinds) {
    AxisSquadron axis;
    missions::AttackMission attack(*axis.data, *list, kind);
    const campaign::SquadInfo info = attack.MakeSquadInfo(*axis.squad);
    const std::set<uint32_t> ids =
        candidates(attack, [&](int type) { return attack.FindTarget(type, info); });
    ASSERT_FALSE(ids.empty()) << "kind " << kind;
    // The flights the generator makes aim at these targets.
    TBRandom::Reset();
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(attack.Generate()) << "kind " << kind;
      EXPECT_TRUE(ids.count(axis.data->flights.GetFlight(uint32_t(i))->missionWord));
    }
    expectTargetsBroughtIn(ids, kind);
  }
}

TEST_F(AlliedTargets, TheSweepFindsTheAlliedPlacesOfEveryClassStanding) {
  ASSERT_TRUE(::Landmark::loadAll("Lndmrks2.dat"));
  AxisSquadron axis;
  missions::Sweep sweep(*axis.data, *list, kSweep);
  const campaign::SquadInfo info = sweep.MakeSquadInfo(*axis.squad);
  const std::set<uint32_t> ids =
      candidates(sweep, [&](int type) { return sweep.FindArea(type, info); });
  ASSERT_FALSE(ids.empty());
  expectTargetsBroughtIn(ids, kSweep);
}

}  // namespace
