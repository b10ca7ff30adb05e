#include "app/rooms/RoomShell.h"

#include "net/NetInterfaces.h"
#include "net/game/GameData.h"
#include "net/messages/NetMsg.h"
#include "net/targets/MPTargetMgr.h"
#include "records/ProcessShellLoop.h"
#include "services/frame/FrameDisplay.h"
#include "services/frame/GameGlobals.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"

#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

#include "world/wind/Wind.h"

#include <string>

namespace {

constexpr char kLoadCaption[] = "RMShell: Load ShellDll";
constexpr char kFolderCaption[] = "RMShell: GetCurrentDirectory";

void report(const std::string& text, const char* fallback, const char* caption) {
  plat::showMessageBox(text.empty() ? fallback : text, caption, plat::MessageBoxButtons::Ok,
                       plat::MessageBoxIcon::Information);
}

void reportLoadFailure() {
  report(plat::dynamicLibraryError(), "The shell library could not be loaded.", kLoadCaption);
}

TransData& transData() { return gameGlobals().getTransData(); }

std::string& libraryFileOverride() {
  static std::string path;
  return path;
}

}  // namespace

void RMShell::useLibraryFile(std::string path) { libraryFileOverride() = std::move(path); }

std::string RMShell::libraryPath() {
  if (!libraryFileOverride().empty()) return libraryFileOverride();
  std::string folder = plat::programFolder();
  if (folder.empty()) return {};
  return folder + "/" + libraryName();
}

void RMShell::Enter() {
  std::string path = libraryPath();
  if (path.empty()) {
    // Without the program's folder no library is loaded from a guessed one.
    report({}, "The folder of the program cannot be found.", kFolderCaption);
    transData().quitRequested = 1;
    return;
  }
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
  auto entry = reinterpret_cast<ProcessShellLoopFn>(
      plat::findDynamicSymbol(library_, kProcessShellLoopName));
  if (!entry) {
    // A library without the entry cannot run the menus: go to the quit room.
    reportLoadFailure();
    data.quitRequested = 1;
    return;
  }
  // The window travels as its handle's number; the network game's data and
  // target manager by their addresses.
  data.mainWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(mainWindow().id));
  data.gameData = &gameData();
  data.targetManager = &targetManager();
  data.transportAuthority = getNetTransportAuthority();
  data.spawnReference = kSpawnReference;
  data.theatre = currentTheatre();
  entry(&data);
  frameDisplay().fitWindow();
  if (data.quitRequested) return;  // the next frame asks for the quit room

  GameGlobals& game = gameGlobals();
  game.setLocalPilot(data.pilots.GetCurrentPilot());
  setCurrentTheatre(data.theatre);
  // A joined network game's messages go through the session the lobby
  // joined; the program owns it and its transport from now on.
  if (data.networkSession) NetMsg::Wrap::pNetSession = data.networkSession;
  int month = 1, day = 1, year = 1940;
  data.missionDate.get(&month, &day, &year);
  GameGlobals::setSeason(GameGlobals::seasonOf(month, day));
  // The season's wind once a run, then the shell's choice.
  initWindFromSeason();
  setWindLevel(data.weather);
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
