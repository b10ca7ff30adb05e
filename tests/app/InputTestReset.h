#pragma once
// Puts the input system's program-wide state back to what the program
// starts with, for tests that share one process.

#include "app/EventHandlers.h"
#include "app/EventQueue.h"
#include "app/RemapContexts.h"

inline void resetInputState() {
  evFreeContexts();
  evClearHandlers();
  evDisableDispatch();
  evEventQueue().clear();
  evSetChatEntryActive(false);
}
