#include "shell/menus/MainMenu.h"

#include "records/TransData.h"
#include "shell/frame/ShellFrame.h"
#include "shell/screens/Screens.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/input/TBInput.h"

namespace shell {

int32_t MainMenuSetup(ProgInterface*, const char*) {
  SetPreviousScreenNumber(screen::kMainMenu);
  for (uint32_t id = main_menu::kFirstButton; id <= main_menu::kLastButton; ++id) {
    TBHotspot::SetFlags(kTBHotAlways | kTBHotHidden, id, 0);
    if (TBHotspot* h = TBHotspot::Find(id, 0)) h->processFunction = MainMenuRolloverProcess;
  }
  // The other buttons are part of the screen's picture and still take clicks.
  for (uint32_t id : {main_menu::kMultiplayer, main_menu::kQuit})
    TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
  return 0;
}

uint32_t MainMenuRolloverProcess(TBHotspot* hotspot, uint32_t events) {
  if (events & kTBInGainFocus) return 0;
  auto* button = static_cast<TBIButton*>(hotspot);
  const uint32_t left = TBInput::Frame().buttons[kTBLeft];
  if ((events & kTBInOver) && (left & kTBButtonPressed)) {
    button->currentFrame = button->firstFrame;
    return kTBResConsumed | kTBResLogic;
  }
  int32_t frame = button->firstFrame;
  if ((events & kTBInOver) && button->frameCount > 1) frame = button->firstFrame + 1;
  if (frame != button->currentFrame) {
    button->currentFrame = frame;
    button->redraw = 1;
  }
  return events;
}

uint32_t MainMenuHandler(uint32_t id, uint32_t events) {
  switch (id) {
    case main_menu::kFlyNow: SwitchScreen(screen::kFlyNow); break;
    case main_menu::kMultiplayer: SwitchScreen(screen::kGameFinder); break;
    case main_menu::kQuit:
      if (TransData* data = ShellTransData()) data->quitRequested = 1;
      ExitShell();
      break;
    default: break;
  }
  return events;
}

}  // namespace shell
