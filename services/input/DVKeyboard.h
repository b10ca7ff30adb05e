#pragma once
// The keyboard device: key messages become key-down and key-up events with
// the modifier flags, the first-press and release bits and the character.

#include "services/input/InputDevices.h"

class DVKeyboard : public IODevice {
 public:
  using IODevice::IODevice;
  void Poll() override {}
  // Consumes key messages it could post, except Alt+F4, which goes on to
  // the window's default processing (the close command).
  bool HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};
