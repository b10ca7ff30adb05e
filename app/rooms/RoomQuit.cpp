#include "app/rooms/RoomQuit.h"

#include "app/rooms/GameResources.h"
#include "services/display/syDisplay.h"
#include "services/forcefeedback/FFFlightEffects.h"
#include "services/frame/GameGlobals.h"
#include "services/input/EventHandlers.h"
#include "services/prefs/GamePreferences.h"
#include "services/sound/Sound.h"

#include "Core/code/ResourceCache.h"
#include "Core/code/ResourceStream.h"
#include "simview/scene/SimViewRoom.h"

#include "net/chat/Chat.h"
#include "net/game/NetGameQueries.h"

#include "platform/MessageQueue.h"

#include "terrain/sim/SimTerrain.h"
#include "world/effects/Fire.h"
#include "world/structures/Brigade.h"
#include "world/tables/ObjectTypeTable.h"

namespace {

bool teardownDone = false;

// What follows the menu room's exit.
void tearDownRest() {
  shutdownNetGame();
  savePreferences();
  Chat::ClearLog();
  gameGlobals().getTransData().Dispose();
  Fire::releasePool();
  simTerrainShutdown();
  if (prefs::forceFeedbackOn() && ffJoystick()) ffReleaseFlightEffects();
  // The joystick lives until the program ends.
  ffShutdown();
  ObjectTypeTable::free();
  Brigade::releaseWorld();
  // (The aircraft effect shapes and the aircraft list join here.)
  ResourceStream::shutdown();
  evDisableDispatch();
  evClearHandlers();
  // (The multiplayer shutdown's second step joins here.)
  freeDisplayPools();
  syShutdownDisplay();
  ResourceCache::flush();
}

}  // namespace

bool RMQuit::tornDown() { return teardownDone; }

void RMQuit::Enter() { RMMenuRoomBase::Enter(); }

void RMQuit::Frame() {
  RMMenuRoomBase::Frame();
  sySetWindowMode(640, 480, kDisplayWindowed);
  syUseSimDisplayMode(false);
  plat::postQuitMessage(0);
}

void RMQuit::Exit() {
  ++exits_;
  if (teardownDone) {
    RMMenuRoomBase::Exit();
    return;
  }
  teardownDone = true;
  // The sound stops before the game volumes go: its voices play wave bytes
  // that lie in them, and the worker thread reads those until it is stopped.
  sfxShutdown();
  sfxSetSoundSource({});
  removeGameVolumes();
  RMMenuRoomBase::Exit();
  tearDownRest();
}
