#include "services/frame/MainLoop.h"

#include "services/frame/FrameDisplay.h"
#include "services/frame/HelpSystem.h"
#include "services/frame/ModelessDialog.h"
#include "services/frame/RoomManager.h"
#include "services/input/InputDevices.h"

#include "Core/code/ResourceCache.h"
#include "platform/MessageQueue.h"

int runMessageLoop(uint32_t idleLimit) {
  uint32_t idlePasses = 0;
  for (;;) {
    plat::Message message;
    if (plat::peekMessage(message)) {
      if (modelessDialog().offerMessage(message)) continue;
      if (message.message == plat::msg::Quit) return static_cast<int>(message.wParam);
      // No translation: the keyboard device makes the characters itself.
      plat::dispatchMessage(message);
      continue;
    }
    if (idlePasses++ >= idleLimit) return -1;
    ioPollDevices();
    syIdle();
  }
}

void syIdle() {
  if (rmSwitchPending()) {
    rmPerformPendingSwitches();
  } else {
    rmFrame();
  }
  ResourceCache::purgeExpired();

  // Inside the simulation neither help nor a display reset is served.
  if (rmInRoom(kRoomSim)) return;
  FrameDisplay& display = frameDisplay();
  HelpSystem& help = helpSystem();
  if (help.isHelpPending()) display.clearResetPending();
  if (display.resetPending()) {
    display.clearResetPending();
    display.useSimDisplayMode(false);
  }
  if (help.isHelpPending()) help.ShowHelp(HelpSystem::kContents, "");
}
