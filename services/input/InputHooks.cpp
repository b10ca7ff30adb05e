#include "services/input/InputHooks.h"

#include "services/input/EventHandlers.h"
#include "services/input/InputDevices.h"

InputHooks& inputHooks() {
  static InputHooks hooks{ioInit, ioPollDevices, ioHandleWindowMessage, ioShutdown,
                          evDispatchEvents};
  return hooks;
}

bool inputInit() { return inputHooks().init ? inputHooks().init() : true; }

void inputPoll() {
  if (inputHooks().poll) inputHooks().poll();
}

bool inputHandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return inputHooks().handleWindowMessage &&
         inputHooks().handleWindowMessage(message, wParam, lParam);
}

void inputShutdown() {
  if (inputHooks().shutdown) inputHooks().shutdown();
}

void inputDispatchEvents() {
  if (inputHooks().dispatchEvents) inputHooks().dispatchEvents();
}
