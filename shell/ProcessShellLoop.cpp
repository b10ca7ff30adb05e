#include "records/ProcessShellLoop.h"

#include "records/TransData.h"
#include "shell/entry/ShellVisit.h"

extern "C" bool ProcessShellLoop(TransData* data) {
  if (data != nullptr) shell::ShellVisit(*data);
  return true;
}
