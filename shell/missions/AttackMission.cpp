#include "shell/missions/AttackMission.h"

#include "records/TransData.h"
#include "shell/campaign/MissionTables.h"
#include "toolbox/base/TBError.h"

namespace missions {

bool AttackMission::Generate() { return CreateFlight(PlayerSquadron()); }

bool AttackMission::FindTarget(int type, const campaign::SquadInfo& info) {
  ClearCandidates();
  if (!HomeNode(info)) return false;
  for (uint32_t i = 0; i < list_.Count() && count_ < kMaxCandidates; ++i) {
    campaign::Target* t = list_.EntryAt(i);
    if (TransData::IsFriendly(int(t->side), int(info.side)) || int(t->type) != type) continue;
    if (InRange(*t, info)) AddCandidate(t);
  }
  return count_ > 0;
}

campaign::Target* AttackMission::PickRandomTarget() { return Candidate(uint32_t(PickCandidate())); }

bool AttackMission::PlanRoute(campaign::SquadInfo& info) {
  campaign::Target* home = HomeNode(info);
  campaign::Target* target = list_.EntryAt(info.target);
  if (!home || !target) return false;
  info.wayPointCount = RouteToPoint(&info.firstWayPoint, home, target, int(info.side), type_);
  return info.firstWayPoint != nullptr;
}

KVShell::FlightPlan* AttackMission::BuildFlightPlan(campaign::SquadInfo& info) {
  return ClosedFlightPlan(info, campaign::kNoMissionType, nullptr, 0);
}

bool AttackMission::CreateFlight(KVShell::KVSquad* squadron) {
  if (!squadron) return false;
  Planner();
  campaign::SquadInfo info = MakeSquadInfo(*squadron);
  int type = campaign::PickRole(type_);
  if (!FindTarget(type, info)) return false;
  campaign::Target* target = PickRandomTarget();
  if (!target) {
    TBDebugPrintf("AttackMission::CreateFlight -- No target picked.\n");
    return false;
  }
  info.target = target->index;
  if (!PlanRoute(info)) return false;
  KVShell::FlightPlan* flight = BuildFlightPlan(info);
  if (!flight) return false;
  if (data_.flights.AddFlight(flight) == KVShell::FlightManager::kNoFlightId) {
    Scrub(flight);
    return false;
  }
  Planner().TimeRoute(flight->lastWayPoint, 0);
  Planner().ShiftToMissionTime(flight);
  return true;
}

}  // namespace missions
