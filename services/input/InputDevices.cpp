#include "services/input/InputDevices.h"

#include <memory>

#include "platform/Joystick.h"
#include "services/input/DVCorvaneJoystick.h"
#include "services/input/DVKeyboard.h"
#include "services/input/DVMouse.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/RemapContexts.h"

namespace {

struct Devices {
  DVCorvaneJoystick* joystick = nullptr;
  std::unique_ptr<IODevice> table[3];  // joystick, mouse, keyboard
};

Devices& devices() {
  static Devices instance;
  return instance;
}

}  // namespace

bool ioCreateDevices() {
  Devices& d = devices();
  auto joystick = std::make_unique<DVCorvaneJoystick>(evEventQueue());
  d.joystick = joystick.get();
  d.table[0] = std::move(joystick);
  d.table[1] = std::make_unique<DVMouse>(evEventQueue());
  d.table[2] = std::make_unique<DVKeyboard>(evEventQueue());
  return true;
}

void ioDestroyDevices() {
  Devices& d = devices();
  d.joystick = nullptr;
  for (auto& device : d.table) device.reset();
}

void ioPollDevices() {
  for (auto& device : devices().table)
    if (device) device->Poll();
}

bool ioHandleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  for (auto& device : devices().table)
    if (device && device->HandleMessage(message, wParam, lParam)) return true;
  return false;
}

void ioResetJoystick() {
  if (devices().joystick) devices().joystick->reset();
}

bool ioInit() {
  const bool created = ioCreateDevices();
  evEndContext();
  evClearHandlers();
  return created;
}

void ioShutdown() {
  evDisableDispatch();
  evClearHandlers();
  evFreeContexts();
  ioDestroyDevices();
  plat::closeJoysticks();
}
