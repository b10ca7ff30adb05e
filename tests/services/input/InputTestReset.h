#pragma once
// Puts the input system's program-wide state back to what the program
// starts with, for tests that share one process.

#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/RemapContexts.h"

inline void resetInputState() {
  evFreeContexts();
  evClearHandlers();
  evDisableDispatch();
  evEventQueue().clear();
  evSetChatEntryActive(false);
}
