#pragma once
// A joystick device that reads nothing; the program creates none.

#include "services/input/InputDevices.h"

class DVMSJoystick : public IODevice {
 public:
  using IODevice::IODevice;
  void Poll() override {}
  bool HandleMessage(uint32_t, uintptr_t, intptr_t) override { return false; }
};
