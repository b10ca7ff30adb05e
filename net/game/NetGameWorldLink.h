#pragma once
// The network game's answers to the world (world/link/WorldNetLink.h): the
// game data's rules and markings, whether the local player only watches, and
// the messages that tell the other players of damage, shots, stores, hits
// and losses. Whether the flight is a single-player one, and whose pilot is
// the local one, stay the world's own answers.

#include "world/link/WorldNetLink.h"

class NetGameWorldLink final : public WorldNetLink {
 public:
  uint32_t gameType() override;
  uint32_t difficulty() override;
  uint32_t friendlyFire() override;
  bool arcadeMode() override;
  bool observerMode() override;
  bool holdsMarking(uint32_t pilotId) override;
  bool sendPlayerDamage(uint32_t pilotId, bool full, const uint8_t* zones) override;
  bool sendShotReport(uint32_t pilotId, uint32_t shots, uint16_t airHits,
                      uint16_t groundHits) override;
  bool sendObject(const NetObjectReport& report) override;
  bool sendKill(uint32_t creditedId, uint32_t shotDownId, float points) override;
};
