#pragma once
// The input devices as the main loop, the window procedure and the rooms
// reach them: the devices of InputDevices.h and the event dispatch of
// EventHandlers.h, unless a test puts fakes in their place. An entry left
// empty does nothing, and init then reports success.

#include <cstdint>

struct InputHooks {
  bool (*init)() = nullptr;  // the devices, the event queue and the handler registry
  void (*poll)() = nullptr;  // poll every device once (each idle pass)
  // Offered every window message first; true when a device consumed it.
  bool (*handleWindowMessage)(uint32_t message, uintptr_t wParam, intptr_t lParam) = nullptr;
  void (*shutdown)() = nullptr;        // at exit
  void (*dispatchEvents)() = nullptr;  // hand the queued input events to their handlers
};

InputHooks& inputHooks();

bool inputInit();
void inputPoll();
bool inputHandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void inputShutdown();
void inputDispatchEvents();
