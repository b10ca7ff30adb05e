#include "app/RoomQuit.h"

#include "app/MainLoopHooks.h"
#include "app/Preferences.h"

#include "platform/MessageQueue.h"

void RMQuit::Enter() { RMMenuRoomBase::Enter(); }

void RMQuit::Frame() {
  RMMenuRoomBase::Frame();
  if (displayHooks().useSimDisplayMode) displayHooks().useSimDisplayMode(0);
  plat::postQuitMessage(0);
}

void RMQuit::Exit() {
  ++exits_;
  RMMenuRoomBase::Exit();
  savePreferences();
}
