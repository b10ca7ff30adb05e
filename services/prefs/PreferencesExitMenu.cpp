#include "services/prefs/PreferencesExitMenu.h"

namespace {
bool requested = false;
uint32_t choice = 0;
}  // namespace

void requestExitMenu(uint32_t kind) {
  requested = true;
  choice = kind;
}

bool isExitMenuRequested() { return requested; }

void setExitMenuChoice(uint32_t kind) {
  choice = kind;
  if (kind == 0) requested = false;
}

uint32_t getExitMenuChoice() { return choice; }

void clearExitMenuRequest() { requested = false; }
