#include "shell/missions/FighterMission.h"

#include "records/TransData.h"
#include "shell/campaign/MissionTables.h"
#include "toolbox/base/TBError.h"
#include "toolbox/random/TBRandom.h"

namespace missions {

namespace {

constexpr int kSweepType = 0;
constexpr int kScrambleType = 4;
constexpr uint32_t kGoalHold = 5;
constexpr uint32_t kGoalLand = 3;

}  // namespace

bool FighterMission::Generate() { return CreateFlight(PlayerSquadron()); }

template <typename Keep>
bool FighterMission::KeepInRange(const campaign::SquadInfo& info, Keep keep) {
  ClearCandidates();
  if (!HomeNode(info)) return false;
  for (uint32_t i = 0; i < list_.Count() && count_ < kMaxCandidates; ++i) {
    campaign::Target* t = list_.EntryAt(i);
    if (keep(*t) && InRange(*t, info)) AddCandidate(t);
  }
  return count_ > 0;
}

bool FighterMission::FindArea(int type, const campaign::SquadInfo& info) {
  return KeepInRange(info, [&](const campaign::Target& t) {
    return !TransData::IsFriendly(int(t.side), int(info.side)) && int(t.type) == type;
  });
}

bool OffensivePatrol::FindArea(int, const campaign::SquadInfo& info) {
  return KeepInRange(info, [&](const campaign::Target& t) {
    return !TransData::IsFriendly(int(t.side), int(info.side));
  });
}

bool FriendlyPatrol::FindArea(int, const campaign::SquadInfo& info) {
  return KeepInRange(info, [&](const campaign::Target& t) {
    return TransData::IsFriendly(int(t.side), int(info.side)) &&
           int32_t(t.landmark) != info.homeLandmark;
  });
}

bool Sweep::FindArea(int type, const campaign::SquadInfo& info) {
  int wanted = campaign::LandmarkClass(type);
  return KeepInRange(info, [&](const campaign::Target& t) {
    return !TransData::IsFriendly(int(t.side), int(info.side)) && int(t.type) == wanted;
  });
}

bool Scramble::FindArea(int, const campaign::SquadInfo& info) {
  ClearCandidates();
  campaign::Target* home = HomeNode(info);
  if (home) AddCandidate(home);
  return home != nullptr;
}

uint32_t FighterMission::RouteToArea(KVShell::KVWayPoint** first, campaign::Target* from,
                                     campaign::Target* to, int layer) {
  return RouteToPoint(first, from, to, layer, type_);
}

uint32_t Sweep::RouteToArea(KVShell::KVWayPoint** first, campaign::Target* from,
                            campaign::Target* to, int layer) {
  return RouteToPoint(first, from, to, layer, kSweepType);
}

uint32_t Scramble::RouteToArea(KVShell::KVWayPoint** first, campaign::Target* to,
                               campaign::Target* from, int) {
  *first = nullptr;
  if (!from || !to) return 0;
  KVShell::KVWayPoint* start = WayPointAt(*from);
  KVShell::KVWayPoint* up = start ? WayPointAt(*to) : nullptr;
  if (!up) {
    if (start) data_.DeleteWaypoint(start);
    return 0;
  }
  start->next = start->goalLink = up;
  up->previous = start;
  up->sequence = 1;
  up->firstAction = up->secondAction = kGoalHold;
  up->flagByte = 1;
  up->position.z = float(campaign::RandomAltitude(kScrambleType, 1)) * kMetresPerFoot;
  *first = start;
  return 2;
}

bool FighterMission::PlanRoute(campaign::SquadInfo& info) {
  campaign::Target* home = HomeNode(info);
  campaign::Target* area = hasArea_ ? list_.EntryAt(info.target) : nullptr;
  if (!home || !area) return false;
  info.wayPointCount = RouteToArea(&info.firstWayPoint, home, area, int(info.side));
  return info.firstWayPoint != nullptr;
}

bool Scramble::PlanRoute(campaign::SquadInfo& info) {
  campaign::Target* home = HomeNode(info);
  if (!home) return false;
  info.wayPointCount = RouteToArea(&info.firstWayPoint, home, home, int(info.side));
  return info.firstWayPoint != nullptr;
}

bool Sweep::SweepChain(const campaign::SquadInfo& info) {
  chain_.clear();
  if (!FindArea(kSweepType, info)) return false;
  campaign::Target* home = HomeNode(info);
  float range = RangeMetres(info.aircraftType);
  uint32_t pick = uint32_t(PickCandidate());
  campaign::Target* last = candidates_[pick];
  DropCandidate(pick);
  chain_.push_back(last);
  float used = Planner().Distance(home->index, last->index);
  while (count_ > 0) {
    pick = uint32_t(PickCandidate());
    campaign::Target* next = candidates_[pick];
    DropCandidate(pick);
    float leg = Planner().Distance(last->index, next->index);
    if (leg < range - used) {
      chain_.push_back(next);
      used += leg;
      last = next;
    }
  }
  return true;
}

bool Sweep::PlanRoute(campaign::SquadInfo& info) {
  if (!SweepChain(info)) return false;
  campaign::Target* home = HomeNode(info);
  info.wayPointCount = RouteToArea(&info.firstWayPoint, home, chain_[0], int(info.side));
  if (!info.firstWayPoint) return false;
  campaign::Target* previous = chain_[0];
  for (size_t i = 1; i < chain_.size(); ++i) {
    KVShell::KVWayPoint* leg = nullptr;
    uint32_t count = RouteToArea(&leg, previous, chain_[i], int(info.side));
    if (!leg) break;
    // The leg starts where the route stands: its first way point goes.
    KVShell::KVWayPoint* end = LastOf(info.firstWayPoint);
    KVShell::KVWayPoint* rest = leg->next;
    data_.DeleteWaypoint(leg);
    end->next = end->goalLink = rest;
    if (rest) rest->previous = end;
    info.wayPointCount += count - 1;
    previous = chain_[i];
  }
  info.target = previous->index;
  hasArea_ = true;
  return true;
}

KVShell::FlightPlan* FighterMission::BuildFlightPlan(campaign::SquadInfo& info) {
  KVShell::FlightPlan* flight = ClosedFlightPlan(info, type_, nullptr, 0);
  if (flight) Planner().ShiftToMissionTime(flight);
  return flight;
}

KVShell::FlightPlan* Sweep::BuildFlightPlan(campaign::SquadInfo& info) {
  KVShell::KVWayPoint* area = LastOf(info.firstWayPoint);
  KVShell::FlightPlan* flight = FighterMission::BuildFlightPlan(info);
  if (flight && area && area->flagByte) {
    area->position.z = float(campaign::RandomAltitude(kSweepType, 1)) * kMetresPerFoot;
    area->firstAction = 4;
    area->secondAction = kGoalHold;
  }
  return flight;
}

KVShell::FlightPlan* Scramble::BuildFlightPlan(campaign::SquadInfo& info) {
  KVShell::FlightPlan* flight = NewFlightPlan(info, type_);
  campaign::Target* home = HomeNode(info);
  KVShell::KVWayPoint* up = LastOf(info.firstWayPoint);
  KVShell::KVWayPoint* down = flight && home && up ? WayPointAt(*home) : nullptr;
  if (!down) {
    if (flight) {
      Scrub(flight);
    } else {
      data_.DeleteWaypts(info.firstWayPoint);
    }
    return nullptr;
  }
  down->firstAction = kGoalHold;
  down->secondAction = kGoalLand;
  down->sequence = up->sequence + 1;
  up->next = up->goalLink = down;
  down->previous = up;
  flight->lastWayPoint = up;
  Planner().SetAltitudes(up, ClimbFeet(info.aircraftType), campaign::kNoMissionType);
  SetFormation(flight->firstWayPoint, flight->validPilotCount());
  Planner().TimeRoute(up, 0);
  flight->reserved = info.wayPointCount + 1;
  return flight;
}

bool FighterMission::CreateFlight(KVShell::KVSquad* squadron) {
  if (!squadron) return false;
  Planner();
  campaign::SquadInfo info = MakeSquadInfo(*squadron);
  hasArea_ = false;
  int type = campaign::PickRole(type_);
  FindArea(type, info);
  int i = PickRandomArea();
  if (i >= 0 && uint32_t(i) < count_) {
    info.target = candidates_[i]->index;
    hasArea_ = true;
  }
  if (!PlanRoute(info)) return false;
  KVShell::FlightPlan* flight = BuildFlightPlan(info);
  if (!flight) return false;
  SetFormation(flight->firstWayPoint, flight->validPilotCount());
  if (data_.flights.AddFlight(flight) == KVShell::FlightManager::kNoFlightId) {
    Scrub(flight);
    return false;
  }
  return true;
}

}  // namespace missions
