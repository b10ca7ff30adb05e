#include "world/link/WorldNetLink.h"

#include "records/Pilot.h"
#include "records/RecordLinks.h"
#include "services/frame/GameGlobals.h"

namespace {

constexpr uint32_t kNetworkGameMode = 3;
constexpr uint32_t kMelee = 0;
constexpr uint32_t kTeamMelee = 1;
constexpr uint32_t kDadoRizuze = 2;
constexpr uint32_t kResetDifficulty = 1;

bool defaultSinglePlayer() { return gameGlobals().getTransData().gameMode != kNetworkGameMode; }

bool defaultLocalPilotId(uint32_t pilotId) {
  const KVShell::Pilot* pilot = records::localPilot();
  return pilot != nullptr && pilot->id == pilotId;
}

uint32_t defaultGameType() { return kMelee; }
uint32_t defaultDifficulty() { return kResetDifficulty; }
uint32_t defaultFriendlyFire() { return 0; }
bool no() { return false; }
bool holdsNoMarking(uint32_t) { return false; }
bool sendNoDamage(uint32_t, bool, const uint8_t*) { return false; }
bool sendNoShotReport(uint32_t, uint32_t, uint16_t, uint16_t) { return false; }
bool sendNoObject(const NetObjectReport&) { return false; }
bool sendNoKill(uint32_t, uint32_t, float) { return false; }

WorldNetLink defaults() {
  WorldNetLink link;
  link.isSinglePlayer = defaultSinglePlayer;
  link.isLocalPilotId = defaultLocalPilotId;
  link.gameType = defaultGameType;
  link.difficulty = defaultDifficulty;
  link.friendlyFire = defaultFriendlyFire;
  link.arcadeMode = no;
  link.observerMode = no;
  link.holdsMarking = holdsNoMarking;
  link.sendPlayerDamage = sendNoDamage;
  link.sendShotReport = sendNoShotReport;
  link.sendObject = sendNoObject;
  link.sendKill = sendNoKill;
  return link;
}

WorldNetLink current = defaults();

template <typename T>
void take(T& slot, T given) {
  if (given) slot = given;
}

}  // namespace

void setWorldNetLink(const WorldNetLink& link) {
  take(current.isSinglePlayer, link.isSinglePlayer);
  take(current.isLocalPilotId, link.isLocalPilotId);
  take(current.gameType, link.gameType);
  take(current.difficulty, link.difficulty);
  take(current.friendlyFire, link.friendlyFire);
  take(current.arcadeMode, link.arcadeMode);
  take(current.observerMode, link.observerMode);
  take(current.holdsMarking, link.holdsMarking);
  take(current.sendPlayerDamage, link.sendPlayerDamage);
  take(current.sendShotReport, link.sendShotReport);
  take(current.sendObject, link.sendObject);
  take(current.sendKill, link.sendKill);
}

void resetWorldNetLink() { current = defaults(); }

bool isSinglePlayer() { return current.isSinglePlayer(); }
bool isLocalPilotId(uint32_t pilotId) { return current.isLocalPilotId(pilotId); }
uint32_t netGameType() { return current.gameType(); }
uint32_t netDifficulty() { return current.difficulty(); }
uint32_t netFriendlyFire() { return current.friendlyFire(); }
bool isArcadeMode() { return current.arcadeMode(); }
bool isObserverModeOn() { return current.observerMode(); }
bool holdsMarking(uint32_t pilotId) { return current.holdsMarking(pilotId); }
bool netSendPlayerDamage(uint32_t pilotId, bool full, const uint8_t* zones) {
  return current.sendPlayerDamage(pilotId, full, zones);
}
bool netSendShotReport(uint32_t pilotId, uint32_t shots, uint16_t airHits, uint16_t groundHits) {
  return current.sendShotReport(pilotId, shots, airHits, groundHits);
}
bool netSendObject(const NetObjectReport& report) { return current.sendObject(report); }
bool netSendKill(uint32_t creditedId, uint32_t shotDownId, float points) {
  return current.sendKill(creditedId, shotDownId, points);
}
bool isTeamGame() { return netGameType() == kTeamMelee; }
bool isNonTeamGame() {
  const uint32_t type = netGameType();
  return type == kMelee || type == kDadoRizuze;
}
