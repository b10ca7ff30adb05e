#include "world/link/ObserverState.h"

namespace {
bool observing = false;
}

bool observerModeFlag() { return observing; }
void setObserverModeFlag(bool on) { observing = on; }
