#include "net/game/NetGameQueries.h"

#include "net/game/GameData.h"
#include "net/game/NetGameWorld.h"
#include "net/game/NetGameWorldLink.h"
#include "net/messages/NetMsg.h"
#include "platform/Clock.h"
#include "records/PilotManager.h"
#include "records/RecordLinks.h"
#include "records/TransData.h"
#include "services/frame/GameGlobals.h"
#include "world/link/WorldNetLink.h"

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

void installNetGameLinks() {
  static NetGameWorldLink link;
  setWorldNetLink(&link);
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
