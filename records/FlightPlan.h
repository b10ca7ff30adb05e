#pragma once
// One flight of a mission: its pilots, its route and what it is to do. Flight
// plans are made only by the master FlightManager.

#include "records/KVWayPoint.h"
#include "records/Pilot.h"

#include <cstdint>

namespace KVShell {

inline constexpr uint32_t kFlightPilotSlots = 32;

enum MissionKind : int32_t {
  NoMissionKind = -1,  // also the multiplayer flight
  DogfightMission = 15,
  FreeFlightMission = 16,
};

struct FlightPlan {
  FlightPlan();  // squadron 191, aircraft type 47, mission kind -1, no pilots or way points

  uint32_t id;                       // stamped by FlightManager::AddFlight
  uint32_t squadron;                 // index in the master squadron list
  uint32_t missionWord;              // the shell's target index
  uint32_t reserved;                 // the shell's way-point count
  uint32_t secondMissionWord;        // the shell's escorted flight
  uint8_t playerFlight;              // non-zero for the flight of the human player
  uint8_t pilotCount;                // valid entries of `pilots`
  Pilot* pilots[kFlightPilotSlots];  // not owned
  KVWayPoint* firstWayPoint;
  KVWayPoint* lastWayPoint;
  uint32_t aircraftType;  // 47 none
  int32_t missionKind;    // MissionKind, or the shell's generator kinds 0 to 13
  uint32_t reserved2;

  // Pilot count as far as it can be trusted: never above the 32 slots.
  uint32_t validPilotCount() const {
    return pilotCount < kFlightPilotSlots ? pilotCount : kFlightPilotSlots;
  }
};

}  // namespace KVShell
