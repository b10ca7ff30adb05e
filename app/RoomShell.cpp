#include "app/RoomShell.h"

#include "app/GameGlobals.h"
#include "app/MainLoopHooks.h"
#include "app/MainWindow.h"
#include "app/RoomManager.h"
#include "shell/ProcessShellLoop.h"

#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <string>

namespace {

void reportLoadFailure() {
  std::string text = plat::dynamicLibraryError();
  plat::showMessageBox(text.empty() ? "The shell library could not be loaded." : text, "RMShell: Load ShellDll",
                       plat::MessageBoxButtons::Ok, plat::MessageBoxIcon::Information);
}

TransData& transData() { return gameGlobals().getTransData(); }

}  // namespace

void RMShell::Enter() {
  std::string folder = plat::currentFolder();
  if (folder.empty()) {
    plat::showMessageBox("The current folder cannot be read.", "RMShell: GetCurrentDirectory",
                         plat::MessageBoxButtons::Ok, plat::MessageBoxIcon::Information);
  }
  std::string path = folder + "/" + libraryName();
  library_ = plat::loadDynamicLibrary(path.c_str());
  if (!library_) {
    reportLoadFailure();
    transData().quitRequested = 1;
  }
}

void RMShell::Frame() {
  TransData& data = transData();
  if (data.quitRequested) {
    rmRequestRoom(kRoomQuit);
    return;
  }
  if (!library_) {
    reportLoadFailure();
    data.quitRequested = 1;
    return;
  }
  auto entry = reinterpret_cast<ProcessShellLoopFn>(plat::findDynamicSymbol(library_, kProcessShellLoopName));
  if (!entry) {
    // A library without the entry cannot run the menus: go to the quit room.
    reportLoadFailure();
    data.quitRequested = 1;
    return;
  }
  // The window travels as its handle's number.
  data.mainWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(mainWindow().id));
  data.spawnReference = kSpawnReference;
  data.theatre = currentTheatre();
  entry(&data);
  if (displayHooks().fitWindow) displayHooks().fitWindow();
  if (data.quitRequested) return;  // the next frame asks for the quit room

  GameGlobals& game = gameGlobals();
  game.setLocalPilot(data.pilots.GetCurrentPilot());
  setCurrentTheatre(data.theatre);
  int month = 1, day = 1, year = 1940;
  data.missionDate.get(&month, &day, &year);
  GameGlobals::setSeason(GameGlobals::seasonOf(month, day));
  UTDateTime when;
  when.date = data.missionDate;
  when.time = data.missionTime;
  game.setDateTime(when);
  rmRequestRoom(kRoomSim);
}

void RMShell::Exit() {
  plat::freeDynamicLibrary(library_);
  library_ = nullptr;
}
