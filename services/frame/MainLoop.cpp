#include "services/frame/MainLoop.h"

#include "services/frame/HelpSystem.h"
#include "services/frame/MainLoopHooks.h"
#include "services/frame/RoomManager.h"
#include "services/input/InputDevices.h"

#include "platform/MessageQueue.h"

int runMessageLoop(uint32_t idleLimit) {
  uint32_t idlePasses = 0;
  for (;;) {
    plat::Message message;
    if (plat::peekMessage(message)) {
      if (frameHooks().offerToModelessDialog && frameHooks().offerToModelessDialog(message))
        continue;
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
  if (frameHooks().purgeResourceCache) frameHooks().purgeResourceCache();

  // Inside the simulation neither help nor a display reset is served.
  if (rmInRoom(kRoomSim)) return;
  DisplayHooks& display = displayHooks();
  HelpSystem& help = helpSystem();
  if (help.isHelpPending() && display.clearResetPending) display.clearResetPending();
  if (display.resetPending && display.resetPending()) {
    if (display.clearResetPending) display.clearResetPending();
    if (display.useSimDisplayMode) display.useSimDisplayMode(0);
  }
  if (help.isHelpPending()) help.ShowHelp(HelpSystem::kContents, "");
}
