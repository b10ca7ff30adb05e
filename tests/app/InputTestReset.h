#pragma once
// Puts the input system's program-wide state back to what the program
// starts with, for tests that share one process.

#include "app/input/EventHandlers.h"
#include "app/input/EventQueue.h"
#include "app/input/RemapContexts.h"

inline void resetInputState() {
  evFreeContexts();
  evClearHandlers();
  evDisableDispatch();
  evEventQueue().clear();
  evSetChatEntryActive(false);
}
