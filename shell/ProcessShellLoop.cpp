#include "shell/ProcessShellLoop.h"

#include <cstdint>

#include "platform/Window.h"
#include "records/TransData.h"
#include "shell/strings/ShellLog.h"
#include "shell/strings/ShellStrings.h"
#include "toolbox/files/TBDirectory.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace {

// Until the menus exist the shell has nothing to offer: the user's only
// choice is to leave, so the visit asks for the program's end.
void RunShell(TransData& data) {
  shell::InitShellStrings();
  data.quitRequested = 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool ProcessShellLoop(TransData* data) {
  if (!data) return true;
  // The screens change folders as they load; the program gets its own back.
  char folder[kTBDriveDirectoryMax] = {};
  const bool haveFolder = TBGetDriveDirectory(0, folder) == 1;
  TBMainWindow = plat::WindowHandle{uint32_t(reinterpret_cast<uintptr_t>(data->mainWindow))};
  shell::OpenShellLog();
  RunShell(*data);
  shell::CloseShellLog();
  if (haveFolder) TBSetCurrentDirectory(folder);
  return true;
}
