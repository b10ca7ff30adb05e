#include "net/game/NetGameQueries.h"

#include "Core/code/LittleEndian.h"
#include "net/game/GameData.h"
#include "net/game/NetGameWorld.h"
#include "net/messages/NetMsg.h"
#include "net/status/NetStatusEncoding.h"
#include "platform/Clock.h"
#include "records/PilotManager.h"
#include "records/RecordLinks.h"
#include "records/TransData.h"
#include "services/frame/GameGlobals.h"
#include "world/link/WorldNetLink.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kDrainLimitMs = 10000;
constexpr uint32_t kDrainStepMs = 10;
constexpr float kSlotSpacing = 15.24f;  // metres, 50 feet
}  // namespace

bool isActiveMultiplayerPilot() {
  return !isSinglePlayer() && !netGameWorld().isObserving() &&
         netGameWorld().playerAircraftExists();
}

void offsetByHeadingQuadrant(float heading, int slot, float* x, float* y) {
  const int column = slot % 16;
  const int row = slot / 16;
  int a = int(float((column + 1) / 2) * kSlotSpacing);
  if (column % 2 != 0) a = -a;
  const int b = int(float((row + 1) / 2) * kSlotSpacing);
  const bool across = (heading > 45 && heading < 135) || (heading > 225 && heading < 315);
  *x = float(across ? b : a);
  *y = float(across ? a : b);
}

namespace {
void takeJoin(KVShell::Pilot* pilot, uint32_t aircraftType, uint32_t side, uint32_t id,
              uint32_t squadron, float adjustedKills) {
  pilot->aircraftType = aircraftType;
  pilot->side = side;
  pilot->id = id;
  pilot->squadron = squadron;
  pilot->adjustedKills = adjustedKills;
}
}  // namespace

KVShell::Pilot* addRemotePilot(const char* name, uint32_t aircraftType, uint32_t side, uint32_t id,
                               uint32_t squadron, float adjustedKills, uint32_t guid) {
  // The master list files the pilot too, so that it is deleted with the game's pilots.
  KVShell::PilotManager& master = TransData::current()->pilots;
  // One met in the Ready Room, or back under a new id, is there already
  // under his guid: he stays one record (the room would list him twice), now
  // with what his join says.
  KVShell::Pilot* known = guid != 0 ? master.FindPilotByGuid(guid) : nullptr;
  if (known) {
    if (known->player) return nullptr;
    takeJoin(known, aircraftType, side, id, squadron, adjustedKills);
    if (gamePilotList.Contains(known)) return known;
    return gamePilotList.AddPilot(known) == KVShell::PilotManager::kNoPilotIndex ? nullptr : known;
  }
  KVShell::Pilot* pilot = master.NewPilot(name);
  if (!pilot) return nullptr;
  takeJoin(pilot, aircraftType, side, id, squadron, adjustedKills);
  pilot->guid = guid;
  if (master.AddPilot(pilot) == KVShell::PilotManager::kNoPilotIndex ||
      gamePilotList.AddPilot(pilot) == KVShell::PilotManager::kNoPilotIndex) {
    master.RemovePilot(pilot);
    master.DeletePilot(pilot);
    return nullptr;
  }
  return pilot;
}

void removeRemotePilot(KVShell::Pilot* pilot) {
  if (!pilot || !gamePilotList.Contains(pilot)) return;
  gameData().checkForGrivonChange(0, int(pilot->id), 0, -1);
  gamePilotList.RemovePilot(pilot);
  KVShell::PilotManager& master = TransData::current()->pilots;
  master.RemovePilot(pilot);
  master.DeletePilot(pilot);
}

namespace {
uint32_t gameTypeOfGameData() { return gameData().gameType; }
uint32_t difficultyOfGameData() { return gameData().difficulty; }
uint32_t hitRuleOfGameData() { return gameData().hitRule; }
bool arcadeOfGameData() { return gameData().arcade != 0; }
bool observingInGameWorld() { return netGameWorld().isObserving(); }
bool holdsGameMarking(uint32_t pilotId) {
  const GameData& game = gameData();
  for (int slot = 0; slot < game.usableSlots(); ++slot)
    if (game.slotOwner[slot] != 0 && game.slotOwner[slot] == pilotId) return true;
  return false;
}
bool sendZoneDamage(uint32_t pilotId, bool full, const uint8_t* zones) {
  return NetMsg::PlayerDamage::sendIt(int16_t(pilotId), full, zones, false);
}
bool sendShotsAndHits(uint32_t pilotId, uint32_t shots, uint16_t airHits, uint16_t groundHits) {
  return NetMsg::BulletDataAttached::sendIt(int16_t(pilotId), shots, airHits, groundHits);
}
int16_t wholeShort(float v) {
  return std::isfinite(v) ? int16_t(std::clamp(v, -32768.0f, 32767.0f)) : int16_t(0);
}
// A store's record: its start, its rotation and its base velocity; a hit's:
// the offset from the aircraft in hundredths in place of the start, no
// rotation, and the hit aircraft's velocity.
bool sendObjectReport(const NetObjectReport& report) {
  NetStatusEncoding status;
  status.SetObjectType(report.objectType);
  status.SetOwner(report.owner);
  status.SetVelocity(report.speed);
  const int16_t velocity[3] = {wholeShort(report.velocity.x), wholeShort(report.velocity.y),
                               wholeShort(report.velocity.z)};
  uint8_t record[NetMsg::kObjectRecordSize] = {};
  if (report.objectType == NetStatusEncoding::kHit) {
    NetPackedCentiVector::pack(record, report.position);
    for (int i = 0; i < 3; ++i) putU16(record + 13 + 2 * i, uint16_t(velocity[i]));
    putU16(record + 19, status.GetUpdateBits());
  } else {
    NetMsg::ObjectRecord::build(record, report.position, report.rotation, velocity,
                                status.GetUpdateBits());
  }
  return NetMsg::CreateObject::sendIt(int16_t(report.pilotId), record);
}
bool sendKillAwarded(uint32_t creditedId, uint32_t shotDownId, float points) {
  return NetMsg::KillAwarded::sendIt(int16_t(creditedId), int16_t(shotDownId), points);
}
}  // namespace

void installNetGameLinks() {
  WorldNetLink link;
  link.gameType = gameTypeOfGameData;
  link.difficulty = difficultyOfGameData;
  link.friendlyFire = hitRuleOfGameData;
  link.arcadeMode = arcadeOfGameData;
  link.observerMode = observingInGameWorld;
  link.holdsMarking = holdsGameMarking;
  link.sendPlayerDamage = sendZoneDamage;
  link.sendShotReport = sendShotsAndHits;
  link.sendObject = sendObjectReport;
  link.sendKill = sendKillAwarded;
  setWorldNetLink(link);
  // The lobby's offered aircraft are narrowed by the ground rules' aircraft rule.
  records::RecordLinks records;
  records.playerLimit = [] { return uint32_t(gameData().requiredAircraft); };
  records::setRecordLinks(records);
}

void shutdownNetGame() {
  TransData& block = *TransData::current();
  NetSession* session = block.networkSession ? block.networkSession : NetMsg::Wrap::pNetSession;
  if (session) {
    NetMsg::Wrap::pNetSession = session;
    const KVShell::Pilot* local = gameGlobals().getLocalPilot();
    if (local) {
      NetMsg::PlayerMessage::sendIt(NetMsg::MSG_PLAYER_LEAVING, int16_t(local->id));
      NetMsg::LobbyData::sendIt(local->name, -1, 255, int32_t(local->guid));
    }
    NetMessageLayer* layer = session->getMessageLayer();
    const uint32_t start = plat::tickMs();
    // Bounded by steps too, so that a clock that stands still cannot hold the exit.
    for (uint32_t step = 0;
         layer && layer->hasPendingOutput() && step < kDrainLimitMs / kDrainStepMs &&
         uint32_t(plat::tickDiff(plat::tickMs(), start)) < kDrainLimitMs;
         ++step) {
      if (block.networkTransport) block.networkTransport->poll();
      plat::sleepMs(kDrainStepMs);
    }
    NetMsg::Wrap::release();
    block.networkSession = nullptr;
  }
  if (block.networkTransport) {
    block.networkTransport->release();
    block.networkTransport = nullptr;
  }
  if (!isSinglePlayer()) gamePilotList.Reset();
}
