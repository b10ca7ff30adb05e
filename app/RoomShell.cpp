#include "app/RoomShell.h"

#include "app/MainLoopHooks.h"
#include "app/RoomManager.h"
#include "shell/ProcessShellLoop.h"

#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <string>

namespace {

void reportLoadFailure(const char* caption) {
  std::string text = plat::dynamicLibraryError();
  plat::showMessageBox(text.empty() ? "The shell library could not be loaded." : text, caption,
                       plat::MessageBoxButtons::Ok, plat::MessageBoxIcon::Information);
}

}  // namespace

void RMShell::Enter() {
  quitRequested_ = false;
  std::string folder = plat::currentFolder();
  if (folder.empty()) {
    plat::showMessageBox("The current folder cannot be read.", "RMShell: GetCurrentDirectory",
                         plat::MessageBoxButtons::Ok, plat::MessageBoxIcon::Information);
  }
  std::string path = folder + "/" + libraryName();
  library_ = plat::loadDynamicLibrary(path.c_str());
  if (!library_) {
    reportLoadFailure("RMShell: Load ShellDll");
    quitRequested_ = true;
  }
}

void RMShell::Frame() {
  if (quitRequested_) {
    rmRequestRoom(kRoomQuit);
    return;
  }
  if (!library_) {
    reportLoadFailure("RMShell: Load ShellDll");
    quitRequested_ = true;
    return;
  }
  auto entry = reinterpret_cast<ProcessShellLoopFn>(plat::findDynamicSymbol(library_, kProcessShellLoopName));
  if (!entry) {
    // A library without the entry cannot run the menus: go to the quit room.
    reportLoadFailure("RMShell: Load ShellDll");
    quitRequested_ = true;
    return;
  }
  entry(nullptr);  // the transfer block joins with the mission records
  if (displayHooks().fitWindow) displayHooks().fitWindow();
  // Nothing yet carries a flight back from the shell: the run ends.
  quitRequested_ = true;
}

void RMShell::Exit() {
  plat::freeDynamicLibrary(library_);
  library_ = nullptr;
}
