#include "app/InputHooks.h"

InputHooks& inputHooks() {
  static InputHooks hooks;
  return hooks;
}

bool inputInit() { return inputHooks().init ? inputHooks().init() : true; }

void inputPoll() {
  if (inputHooks().poll) inputHooks().poll();
}

bool inputHandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return inputHooks().handleWindowMessage && inputHooks().handleWindowMessage(message, wParam, lParam);
}

void inputShutdown() {
  if (inputHooks().shutdown) inputHooks().shutdown();
}

void inputDispatchEvents() {
  if (inputHooks().dispatchEvents) inputHooks().dispatchEvents();
}
