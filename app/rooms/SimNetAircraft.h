#pragma once
// The aircraft of a network game as the game protocol sees them: the
// records that arrive for another player's aircraft are unpacked here and
// handed to it. The room's network world answers the protocol's aircraft
// questions through this class.

#include <cstdint>

#include "aircraft/entity/RemoteRecords.h"
#include "net/game/NetGameWorld.h"

inline constexpr int kAircraftStateRecordSize = 21;

// One aircraft state record (after its pilot id byte): position, attitude,
// velocity and status word.
aircraft::RemoteState unpackAircraftState(const uint8_t* record);

class SimNetAircraft : public NetGameWorld {
 public:
  bool aircraftExists(uint32_t pilotId) override;
  bool playerAircraftExists() override;
  void createRemoteProjectile(uint32_t owner, const uint8_t* message, int length) override;
  void applyRemoteHit(uint32_t pilotId, const uint8_t* message, int length) override;
  void applyRemoteDamage(uint32_t pilotId, const uint8_t* message, int length) override;
};
