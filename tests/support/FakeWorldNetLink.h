#pragma once
// The network game as the world's tests want it: each answer is a field the
// test sets, and each send is handed to the function the test gives. While it
// lives it is the world's link; once it is gone the single-player defaults
// answer again.

#include "world/link/WorldNetLink.h"

#include <functional>
#include <optional>

namespace testsupport {

class FakeWorldNetLink final : public WorldNetLink {
 public:
  FakeWorldNetLink() { setWorldNetLink(this); }
  ~FakeWorldNetLink() override { setWorldNetLink(nullptr); }
  FakeWorldNetLink(const FakeWorldNetLink&) = delete;
  FakeWorldNetLink& operator=(const FakeWorldNetLink&) = delete;

  // The answers; those left unset are the defaults'.
  std::optional<bool> singlePlayer;
  uint32_t type = 0;     // the game type
  uint32_t skill = 1;    // the difficulty
  uint32_t hitRule = 0;  // friendly fire
  bool arcade = false;
  bool observing = false;
  std::function<bool(uint32_t pilotId)> marking;
  // The sends; unset: nothing is sent.
  std::function<bool(uint32_t pilotId, bool full, const uint8_t* zones)> damageSent;
  std::function<bool(uint32_t pilotId, uint32_t shots, uint16_t air, uint16_t ground)> shotsSent;
  std::function<bool(const NetObjectReport& report)> objectSent;
  std::function<bool(uint32_t creditedId, uint32_t shotDownId, float points)> killSent;

  bool isSinglePlayer() override {
    return singlePlayer ? *singlePlayer : WorldNetLink::isSinglePlayer();
  }
  uint32_t gameType() override { return type; }
  uint32_t difficulty() override { return skill; }
  uint32_t friendlyFire() override { return hitRule; }
  bool arcadeMode() override { return arcade; }
  bool observerMode() override { return observing; }
  bool holdsMarking(uint32_t pilotId) override { return marking && marking(pilotId); }
  bool sendPlayerDamage(uint32_t pilotId, bool full, const uint8_t* zones) override {
    return damageSent && damageSent(pilotId, full, zones);
  }
  bool sendShotReport(uint32_t pilotId, uint32_t shots, uint16_t airHits,
                      uint16_t groundHits) override {
    return shotsSent && shotsSent(pilotId, shots, airHits, groundHits);
  }
  bool sendObject(const NetObjectReport& report) override {
    return objectSent && objectSent(report);
  }
  bool sendKill(uint32_t creditedId, uint32_t shotDownId, float points) override {
    return killSent && killSent(creditedId, shotDownId, points);
  }
};

}  // namespace testsupport
