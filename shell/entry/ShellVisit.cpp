#include "shell/entry/ShellVisit.h"

#include <cstdint>

#include "platform/Window.h"
#include "records/TransData.h"
#include "shell/finderscreen/GameFinderScreen.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/menus/MainMenu.h"
#include "shell/pilotdata/PilotDataScreen.h"
#include "shell/progress/LoadMissPopup.h"
#include "shell/readyroom/ReadyRoomScreen.h"
#include "shell/screens/Screens.h"
#include "shell/settings/ControlsScreen.h"
#include "shell/settings/GraphicsScreen.h"
#include "shell/strings/ShellLog.h"
#include "shell/strings/ShellStrings.h"
#include "shell/window/WinControl.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/files/TBDirectory.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/fonts/TBFont.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/strings/TBStringTable.h"
#include "toolbox/text/TBWinTextControl.h"

namespace shell {

namespace {

// Window control: visible, caption, system menu, sizing frame, maximise box.
constexpr uint32_t kWindowedStyle = 0x10CD0000;
constexpr uint32_t kFixedStyle = 0x10400000;  // visible, dialog frame
constexpr uint32_t kWinControlFlags = 15;
constexpr int32_t kMenuWidth = 800, kMenuHeight = 600, kMenuBits = 16;
constexpr int32_t kFlyNowMode = 1, kMultiplayerMode = 3;

void configureWindow() {
  WinControl& w = TheWinControl();
  w.SetHooks({[] { ConfirmQuit(0); }, FatalShellError});
  w.SetTitle(kShellTitle);
  w.SetFlags(kWinControlFlags);
  w.SetWindowedStyle(kWindowedStyle);
  w.SetFixedStyle(kFixedStyle);
  w.SetSize(kMenuWidth, kMenuHeight);
  w.SetMode(win_mode::kFullScreen);
  w.SetBits(kMenuBits);
  w.Create(0);
}

void showFirstScreen(const TransData& data) {
  switch (data.gameMode) {
    case kFlyNowMode: SwitchScreen(screen::kFlyNow); break;
    case kMultiplayerMode: SwitchScreen(screen::kGameFinder); break;
    default: {
      const ScreenEntry menu = GetScreenEntry(screen::kMainMenu);
      LoadScreen(menu.file, menu.handler, menu.setup, &TheShellLoop());
      break;
    }
  }
}

// The system text's font, for text controls whose own font is missing.
void setSystemFont() {
  TBFont* font = TBFont::Create(kSystemTextFont);
  TBWinTextControl::SetDefaultFont(font);
  if (font != nullptr) font->Release();
}

}  // namespace

void RunShell(TransData& data) {
  ShellLoop& loop = TheShellLoop();
  loop.SetExits({ConfirmQuit, [] {
                   if (TransData* d = ShellTransData()) d->quitRequested = 1;
                   ExitShell();
                 }});
  SetScreenLoop(&loop);
  SetRefusedScreenHandler(RefusedInterface);
  InstallMenus();
  InstallFlyNowScreen();
  InstallPilotDataScreen();
  InstallGraphicsScreen();
  InstallControlsScreen();
  InstallGameFinderScreen();
  InstallReadyRoomScreen();
  configureWindow();
  // After a fatal error nothing more is started: the loop ends at its first frame.
  if (!HadFatalError()) {
    InitShellSounds();
    TBVolume::Add(kShellArtVolume, 0);
    TBVolume::Add(kShellSoundVolume, 0);
    InitShellStrings();
    setSystemFont();
    progress::loadMissProgress().SetView(&progress::loadMissPopup());
    showFirstScreen(data);
  }
  while (loop.Step(kShellFramesPerSecond)) {}
  progress::loadMissProgress().Close();
  progress::loadMissProgress().SetView(nullptr);
  LoadScreen(nullptr, nullptr, nullptr, nullptr);
  ReleaseReadyRoomScreen();
  ReleaseGameFinderScreen();
  TheWinControl().SetBackground(nullptr);
  TheWinControl().Destroy();
  // Whatever way the loop ended, no sound device outlives the visit.
  ShutdownShellSounds();
  TBWinTextControl::SetDefaultFont(nullptr);
  TBStringTable::FreeAll();
  TBDirty::Reset();
}

void ShellVisit(TransData& data) {
  // The screens change folders as they load; the program gets its own back.
  char folder[kTBDriveDirectoryMax] = {};
  const bool haveFolder = TBGetDriveDirectory(0, folder) == 1;
  SetShellTransData(&data);
  ResetShellFrame();
  ResetScreens();
  TBMainWindow = plat::WindowHandle{uint32_t(reinterpret_cast<uintptr_t>(data.mainWindow))};
  OpenShellLog();
  RunShell(data);
  // The campaign of a visit is read again by the next; what it built for a
  // flight stays in the block.
  ReleaseFlyNowCampaign();
  CloseShellLog();
  TheWinControl().RestoreWindow();
  TBSetCursor(kTBCursorRelease, kTBCursorApply);
  TBHotspot::ResetAll();
  SetShellTransData(nullptr);
  if (haveFolder) TBSetCurrentDirectory(folder);
}

}  // namespace shell
