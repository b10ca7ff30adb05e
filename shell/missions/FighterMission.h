#pragma once
// The player's fighter flights: to an area the mission type picks and back
// (offensive, combat air and defensive patrols), a chain of hostile areas
// within the aircraft's range (the sweep), or up over the home aerodrome
// (the scramble).

#include "shell/missions/RouteMission.h"

#include <vector>

namespace missions {

class FighterMission : public RouteMission {
 public:
  using RouteMission::RouteMission;

  bool Generate() override;
  bool CreateFlight(KVShell::KVSquad* squadron);
  // Hostile entries of the type within range (at most 20).
  virtual bool FindArea(int type, const campaign::SquadInfo& info);
  int PickRandomArea() const { return PickCandidate(); }
  virtual uint32_t RouteToArea(KVShell::KVWayPoint** first, campaign::Target* from,
                               campaign::Target* to, int layer);
  virtual bool PlanRoute(campaign::SquadInfo& info);
  virtual KVShell::FlightPlan* BuildFlightPlan(campaign::SquadInfo& info);

 protected:
  // Keeps the entries `keep` accepts that lie within the aircraft's range.
  template <typename Keep>
  bool KeepInRange(const campaign::SquadInfo& info, Keep keep);
  bool hasArea_ = false;
};

// Any hostile entry within range.
class OffensivePatrol : public FighterMission {
 public:
  using FighterMission::FighterMission;
  bool FindArea(int type, const campaign::SquadInfo& info) override;
};

// Friendly entries other than the home within range (combat air and
// defensive patrols).
class FriendlyPatrol : public FighterMission {
 public:
  using FighterMission::FighterMission;
  bool FindArea(int type, const campaign::SquadInfo& info) override;
};

class Sweep : public FighterMission {
 public:
  using FighterMission::FighterMission;
  // Hostile entries whose type is the landmark class of the given type.
  bool FindArea(int type, const campaign::SquadInfo& info) override;
  uint32_t RouteToArea(KVShell::KVWayPoint** first, campaign::Target* from, campaign::Target* to,
                       int layer) override;
  bool PlanRoute(campaign::SquadInfo& info) override;
  KVShell::FlightPlan* BuildFlightPlan(campaign::SquadInfo& info) override;
  // Areas one after another while the range lasts; false when none.
  bool SweepChain(const campaign::SquadInfo& info);
  const std::vector<campaign::Target*>& Chain() const { return chain_; }

 private:
  std::vector<campaign::Target*> chain_;
};

class Scramble : public FighterMission {
 public:
  using FighterMission::FighterMission;
  bool FindArea(int type, const campaign::SquadInfo& info) override;  // the home only
  uint32_t RouteToArea(KVShell::KVWayPoint** first, campaign::Target* to, campaign::Target* from,
                       int layer) override;
  bool PlanRoute(campaign::SquadInfo& info) override;
  KVShell::FlightPlan* BuildFlightPlan(campaign::SquadInfo& info) override;
};

}  // namespace missions
