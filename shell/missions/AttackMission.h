#pragma once
// The player's ground-attack flight (close support and the three kinds of
// interdiction): from its squadron's home to a hostile target of a type
// the mission type suits, and back.

#include "shell/missions/RouteMission.h"

namespace missions {

class AttackMission : public RouteMission {
 public:
  using RouteMission::RouteMission;

  bool Generate() override;
  bool CreateFlight(KVShell::KVSquad* squadron);
  // Hostile targets of the type within the aircraft's range (at most 20).
  bool FindTarget(int type, const campaign::SquadInfo& info);
  campaign::Target* PickRandomTarget();
  bool PlanRoute(campaign::SquadInfo& info);
  KVShell::FlightPlan* BuildFlightPlan(campaign::SquadInfo& info);
};

}  // namespace missions
