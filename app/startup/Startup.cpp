#include "app/startup/Startup.h"

#include "app/rooms/RoomTable.h"
#include "app/startup/StartupSwitches.h"
#include "net/game/GameData.h"
#include "net/game/NetGameQueries.h"
#include "services/display/DisplayGfxBackend.h"
#include "services/frame/GameGlobals.h"
#include "services/frame/GameRecordLinks.h"
#include "services/frame/MainLoop.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"
#include "services/input/InputDevices.h"
#include "services/prefs/Preferences.h"
#include "services/texts/Texts.h"

#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Path.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/Video.h"

#include "world/link/WorldLinks.h"

namespace {

constexpr uint32_t kNoDisplayText = 145;

// Held for the whole run; a second start fails to take it.
plat::SingleInstanceLock instanceLock;

bool isAnotherInstanceRunning() { return !instanceLock.acquire(kInstanceLockName); }

// The display must start; without it the program cannot run.
bool checkVideo() {
  if (plat::startVideo()) return true;
  simMessageBox(kNoDisplayText, kDefaultCaptionText, SIM_MB_OK);
  freeSimStrings();
  return false;
}

}  // namespace

void leaveThroughQuitRoom() {
  if (rmInRoom(kRoomQuit)) return;
  rmRequestRoom(kRoomQuit);
  if (rmCurrentIndex() == kRoomQuit) rmPerformSwitch();
}

bool setWorkingDirectory(std::string* problem) {
  // The executable's own folder, not a folder cut out of the command line.
  std::string folder = plat::programFolder();
  if (folder.empty()) {
    *problem = "The folder of the program cannot be found.";
    return false;
  }
  if (!plat::setCurrentFolder(folder)) {
    *problem = "The folder of the program cannot be made the current folder:\n" + folder;
    return false;
  }
  return true;
}

int WinMain(std::string_view commandLine) {
  if (isAnotherInstanceRunning()) return 0;
  // SIGTERM, SIGINT and SIGHUP end the program as its Quit does; installed
  // before the video, whose library leaves handlers that are there alone.
  plat::watchTerminationSignals();

  // The texts and every data file are found relative to the program's
  // folder, so it becomes the current folder first; the program does not
  // run from another folder.
  std::string problem;
  if (!setWorkingDirectory(&problem)) {
    plat::showMessageBox(problem, "Ulmara", plat::MessageBoxButtons::Ok,
                         plat::MessageBoxIcon::Error);
    return 1;
  }
  if (!checkVideo()) return 0;

  std::string upper = upperCaseCommandLine(commandLine);
  setCommandSwitches(parseCommandSwitches(upper));
  const CommandSwitches& switches = commandSwitches();
  setPreferenceSwitches({switches.window, switches.glide, switches.opengl});

  // The records reach the game object and the texts through their links;
  // the world adds its random draw and theatre projection and its entity world.
  installGameRecordLinks();
  installWorldLinks();
  // The world reads the network game's rules through the network game's
  // links; the command line's launch files name the game to join.
  installNetGameLinks();
  gameData().checkForSpecificGame(upper.c_str());

  // The start room opens the display through the graphics library's devices
  // once the main window exists.
  installGfxDisplayBackend();

  int exitCode = 0;
  rmInitRoomTable();
  setWindowQuitFlag(false);
  if (createMainWindow() && ioInit()) {
    exitCode = runMessageLoop();
    leaveThroughQuitRoom();
  }

  freeSimStrings();
  rmShutdown();
  ioShutdown();
  destroyMainWindow();
  plat::discardMessages();  // the destroyed window's quit message
  plat::stopVideo();
  instanceLock.release();
  return exitCode;
}
