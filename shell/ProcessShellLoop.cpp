#include "shell/ProcessShellLoop.h"

#include "records/TransData.h"

// Until the menus exist the shell has nothing to offer: the user's only
// choice is to leave, so it asks for the program's end and hands control back.
extern "C" __attribute__((visibility("default"))) bool ProcessShellLoop(TransData* data) {
  if (data) data->quitRequested = 1;
  return true;
}
