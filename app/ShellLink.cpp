#include "app/ShellLink.h"

namespace {
int entryCount = 0;
TransData* lastTransData = nullptr;
}  // namespace

void appShellEntered(TransData* data) {
  ++entryCount;
  lastTransData = data;
}

int appShellEntryCount() { return entryCount; }

TransData* appLastShellTransData() { return lastTransData; }
