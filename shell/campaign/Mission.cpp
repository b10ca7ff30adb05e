#include "shell/campaign/Mission.h"

#include "records/GameMode.h"
#include "records/TransData.h"
#include "shell/campaign/MissionTables.h"
#include "shell/campaign/ShellMessage.h"
#include "toolbox/random/TBRandom.h"

namespace campaign {

namespace {

constexpr size_t kMaxMultiplayerStarts = 27;
constexpr float kMultiplayerStartHeight = 2000.0f;  // metres above the aerodrome
constexpr uint32_t kAerodromeType = 0;
constexpr uint32_t kGoalMultiplayerStart = 5;
constexpr uint32_t kRouteSteps = 10000;

}  // namespace

Mission::Mission(TransData& data, TargetList& list) : data_(data), list_(list) {}

Mission::~Mission() = default;

int Mission::Run() {
  Begin();
  End(0);
  return 0;
}

FlightPaths& Mission::Planner() {
  if (!planner_) planner_ = std::make_unique<FlightPaths>(data_, list_);
  planner_->Refresh();
  return *planner_;
}

void Mission::SetFormation(KVShell::KVWayPoint* first, uint32_t pilotCount) {
  uint32_t code = FormationCode(pilotCount), steps = 0;
  for (KVShell::KVWayPoint* w = first; w && steps < kRouteSteps; w = w->next, ++steps) {
    w->flightWord = code;
    if (w->next == first) break;
  }
}

SquadInfo Mission::MakeSquadInfo(const KVShell::KVSquad& squadron) const {
  SquadInfo info;
  info.squadron = squadron.id;
  info.homeLandmark = squadron.homeLandmark;
  info.squadronType = squadron.squadronType;
  info.side = squadron.side;
  // Fly Now's aircraft choice is the player's: the other squadrons a mission
  // sends (the flight an escort guards, the bombers) fly their own type.
  const KVShell::Pilot* player = data_.pilots.GetPlayerPilot();
  const bool players = player && int32_t(player->squadron) == squadron.id;
  info.aircraftType = data_.gameMode == records::kFlyNowGameMode && players
                          ? data_.flyNow.playerAircraftType
                          : squadron.aircraftType;
  return info;
}

KVShell::FlightPlan* Mission::CreateFreeFlight(uint32_t aircraftType) {
  Planner();
  Target* start = list_.Random();
  if (!start) {
    ShowMessage("Mission::CreateFreeFlight -- No targets in the theatre. Flight Scrubbed.");
    return nullptr;
  }
  KVShell::FlightPlan* flight = data_.flights.NewFlight();
  KVShell::KVWayPoint* w = flight ? data_.NewWPoint() : nullptr;
  if (!w) {
    if (flight) data_.flights.DeleteFlight(flight);
    ShowMessage("Mission::CreateFreeFlight -- Out of memory. Flight Scrubbed.");
    return nullptr;
  }
  flight->playerFlight = 1;
  flight->aircraftType = aircraftType;
  flight->squadron = kFreeFlightSquadron;
  flight->missionKind = KVShell::FreeFlightMission;
  w->position = Point3F(start->x, start->y, start->altitude);
  w->landmark = int32_t(start->landmark);
  w->next = w->goalLink = w;  // circles over its one point
  flight->firstWayPoint = w;
  flight->reserved = 1;
  SetFormation(w, flight->validPilotCount());
  data_.flights.AddFlight(flight);
  return flight;
}

bool Mission::CreateMultiplayerFlight(uint32_t aircraftType, uint32_t side,
                                      const MultiplayerTargets* targets) {
  Planner();
  uint32_t starts[kMaxMultiplayerStarts];
  size_t count = 0;
  for (Target* t = list_.FindFirst(kAerodromeType, side); t && count < kMaxMultiplayerStarts;
       t = list_.FindNext()) {
    if (targets && targets->isLandmarkValid(t->landmark)) starts[count++] = t->landmark;
  }
  if (count == 0) return false;
  Target* start = list_.FindByLandmark(starts[TBRandom::Next() % count]);
  KVShell::FlightPlan* flight = data_.flights.NewFlight();
  KVShell::KVWayPoint* w = flight ? data_.NewWPoint() : nullptr;
  if (!w) {
    if (flight) data_.flights.DeleteFlight(flight);
    return false;
  }
  flight->squadron = kMultiplayerSquadron;
  flight->aircraftType = aircraftType;
  flight->missionKind = KVShell::NoMissionKind;
  flight->playerFlight = 1;
  KVShell::Pilot* pilot = data_.pilots.GetPlayerPilot();
  flight->pilots[0] = pilot;
  flight->pilotCount = pilot ? 1 : 0;
  w->landmark = int32_t(start->landmark);
  w->position = Point3F(start->x, start->y, start->altitude + kMultiplayerStartHeight);
  w->secondPoint = Point3F(0, 0, 0);
  w->firstAction = w->secondAction = kGoalMultiplayerStart;
  w->next = w->goalLink = w->previous = nullptr;
  flight->firstWayPoint = flight->lastWayPoint = w;
  flight->reserved = 1;
  SetFormation(w, flight->validPilotCount());
  data_.flights.AddFlight(flight);
  return true;
}

}  // namespace campaign
