#include "shell/ProcessShellLoop.h"

#include "app/ShellLink.h"

// Until the menus exist the shell has nothing to show: it reports its entry
// to the program and hands control straight back.
extern "C" __attribute__((visibility("default"))) bool ProcessShellLoop(TransData* data) {
  appShellEntered(data);
  return true;
}
