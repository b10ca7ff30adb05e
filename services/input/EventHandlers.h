#pragma once
// The handler registry: one handler (a function or an object) per game event
// id, and the dispatch of the queue's events through the remap contexts to
// their handlers.

#include <cstdint>

#include "services/input/InputEvent.h"

using InputEventFunction = int (*)(const InputEvent& event);

class InputEventHandler {
 public:
  virtual ~InputEventHandler() = default;
  virtual int handleEvent(const InputEvent& event) = 0;
};

// Binds the id's handler; an entry for the id is reused and moved to the front.
bool evRegisterHandler(uint32_t eventId, InputEventFunction function, uint32_t flag);
bool evRegisterHandlerObject(uint32_t eventId, InputEventHandler* object, uint32_t flag);
bool evUnregisterHandler(uint32_t eventId);                     // true when one was removed
bool evUnregisterHandlerFunction(InputEventFunction function);  // every entry bound to it
bool evUnregisterHandlerFunction(InputEventHandler* object);
void evClearHandlers();
bool evHasHandler(uint32_t eventId);

// Drains the queue: each event is remapped and handed to its id's handler;
// events without a mapping or a handler are dropped.
void evDispatchEvents();

// Calls the id's handler at once with an event whose code is the id; the
// handler's result, 0 without a handler, nonzero (nothing called) while
// dispatch is disabled.
int evSendEvent(uint32_t eventId);

// Dispatch starts disabled.
void evEnableDispatch();
void evDisableDispatch();
bool evDispatchEnabled();
