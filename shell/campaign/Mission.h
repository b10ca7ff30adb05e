#pragma once
// The base of the mission generators: the planner they share, the squadron
// info handed to them, and the two player flights of its own (the free
// flight of Fly Now and the player's flight of a network game).

#include "shell/campaign/FlightPaths.h"
#include "shell/campaign/TargetList.h"

#include <cstdint>
#include <memory>

struct TransData;
namespace KVShell {
struct FlightPlan;
struct KVSquad;
struct KVWayPoint;
}  // namespace KVShell

namespace campaign {

inline constexpr uint32_t kFreeFlightSquadron = 191;
inline constexpr uint32_t kMultiplayerSquadron = 255;

// What a generator knows of the squadron it plans for.
struct SquadInfo {
  int32_t squadron = -1;
  int32_t homeLandmark = -1;
  uint32_t squadronType = 0;
  uint32_t side = 0;
  uint32_t aircraftType = 0;
  // Filled by the generators.
  uint32_t target = 0;
  KVShell::KVWayPoint* firstWayPoint = nullptr;
  uint32_t wayPointCount = 0;
  float routeCost = 0;
};

// Which landmarks the server of a network game lets its players start from.
class MultiplayerTargets {
 public:
  virtual ~MultiplayerTargets() = default;
  virtual bool isLandmarkValid(uint32_t landmark) const = 0;
};

class Mission {
 public:
  Mission(TransData& data, TargetList& list);
  virtual ~Mission();
  Mission(const Mission&) = delete;
  Mission& operator=(const Mission&) = delete;

  virtual int Run();  // Begin, then End(0)
  virtual void Begin() {}
  virtual void End(int) {}

  FlightPaths& Planner();  // made on first use
  SquadInfo MakeSquadInfo(const KVShell::KVSquad& squadron) const;

  // Fly Now's free flight: one way point at a random target. Null, with a
  // message, when the list is empty or no flight can be made.
  KVShell::FlightPlan* CreateFreeFlight(uint32_t aircraftType);
  // The player's flight of a network game, at one of the side's aerodromes
  // that the server accepts; false when it accepts none.
  bool CreateMultiplayerFlight(uint32_t aircraftType, uint32_t side,
                               const MultiplayerTargets* targets);

 protected:
  // Marks every way point from `first` with the flight's formation code.
  static void SetFormation(KVShell::KVWayPoint* first, uint32_t pilotCount);

  TransData& data_;
  TargetList& list_;
  std::unique_ptr<FlightPaths> planner_;
};

}  // namespace campaign
