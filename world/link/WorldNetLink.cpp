#include "world/link/WorldNetLink.h"

#include "records/Pilot.h"
#include "records/RecordLinks.h"
#include "services/frame/GameGlobals.h"
#include "world/link/ObserverState.h"

namespace {

constexpr uint32_t kNetworkGameMode = 3;
constexpr uint32_t kMelee = 0;
constexpr uint32_t kTeamMelee = 1;
constexpr uint32_t kDadoRizuze = 2;

WorldNetLink singlePlayerLink;
WorldNetLink* current = &singlePlayerLink;

}  // namespace

bool WorldNetLink::isSinglePlayer() {
  return gameGlobals().getTransData().gameMode != kNetworkGameMode;
}

bool WorldNetLink::isLocalPilotId(uint32_t pilotId) {
  const KVShell::Pilot* pilot = records::localPilot();
  return pilot != nullptr && pilot->id == pilotId;
}

bool WorldNetLink::observerMode() { return observerModeFlag(); }

void setWorldNetLink(WorldNetLink* link) { current = link ? link : &singlePlayerLink; }
void resetWorldNetLink() { setWorldNetLink(nullptr); }

bool isSinglePlayer() { return current->isSinglePlayer(); }
bool isLocalPilotId(uint32_t pilotId) { return current->isLocalPilotId(pilotId); }
uint32_t netGameType() { return current->gameType(); }
uint32_t netDifficulty() { return current->difficulty(); }
uint32_t netFriendlyFire() { return current->friendlyFire(); }
bool isArcadeMode() { return current->arcadeMode(); }
bool isObserverModeOn() { return current->observerMode(); }
bool holdsMarking(uint32_t pilotId) { return current->holdsMarking(pilotId); }
bool netSendPlayerDamage(uint32_t pilotId, bool full, const uint8_t* zones) {
  return current->sendPlayerDamage(pilotId, full, zones);
}
bool netSendShotReport(uint32_t pilotId, uint32_t shots, uint16_t airHits, uint16_t groundHits) {
  return current->sendShotReport(pilotId, shots, airHits, groundHits);
}
bool netSendObject(const NetObjectReport& report) { return current->sendObject(report); }
bool netSendKill(uint32_t creditedId, uint32_t shotDownId, float points) {
  return current->sendKill(creditedId, shotDownId, points);
}
bool isTeamGame() { return netGameType() == kTeamMelee; }
bool isNonTeamGame() {
  const uint32_t type = netGameType();
  return type == kMelee || type == kDadoRizuze;
}
