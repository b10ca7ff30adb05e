#include "records/ProcessShellLoop.h"

#include "records/TransData.h"
#include "shell/entry/ShellVisit.h"

extern "C" __attribute__((visibility("default"))) bool ProcessShellLoop(TransData* data) {
  if (data != nullptr) shell::ShellVisit(*data);
  return true;
}
