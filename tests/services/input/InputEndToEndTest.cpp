#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "services/input/DVCorvaneJoystick.h"
#include "services/input/DVKeyboard.h"
#include "services/input/DVMouse.h"
#include "services/input/DefaultRemaps.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"
#include "tests/support/FakeMouseArea.h"

namespace {

namespace msg = plat::msg;
namespace vk = plat::vk;

std::vector<uint32_t> gDelivered;
int record(const InputEvent& event) {
  gDelivered.push_back(event.code & 0xFFFF);
  return 1;
}

class FixedJoystick : public JoystickReader {
 public:
  int count() override { return 1; }
  bool caps(int, plat::JoystickCaps& out) override {
    out = plat::JoystickCaps{};
    out.numAxes = 2;
    out.numButtons = 8;
    out.axisMax[0] = out.axisMax[1] = 65535;
    return true;
  }
  bool read(int, plat::JoystickReading& out) override {
    out = reading;
    return true;
  }
  plat::JoystickReading reading;
};

void holdCtrl(bool down) {
  uint8_t state[256] = {};
  if (down) state[vk::Control] = state[vk::LControl] = 0x80;
  plat::setKeyboardState(state);
}

// Window messages and joystick readings through the devices, the default
// contexts and the handler registry.
TEST(InputEndToEndTest, DevicesInputReachesTheHandlersThroughTheDefaultContexts) {
  resetInputState();
  evBuildDefaultRemaps(0);
  testsupport::FakeMouseArea display{MouseArea{0, 0, 800, 600}};
  auto* joystickReader = new FixedJoystick;
  DVCorvaneJoystick joystick(evEventQueue(), std::unique_ptr<JoystickReader>(joystickReader));
  DVMouse mouse(evEventQueue());
  DVKeyboard keyboard(evEventQueue());
  for (uint32_t n = 0; n < 0x600; ++n) evRegisterHandler(0xFF100000 + n, record, 1);
  evEnableDispatch();

  const intptr_t up = plat::keydata::WasDown | plat::keydata::GoingUp;
  auto key = [&](uint32_t message, uint32_t vkey, intptr_t data) {
    return [&keyboard, message, vkey, data] { keyboard.HandleMessage(message, vkey, data); };
  };
  auto joystickPoll = [&](uint32_t buttons, uint32_t pov) {
    return [&joystick, joystickReader, buttons, pov] {
      joystickReader->reading.buttons = buttons;
      joystickReader->reading.pov = pov;
      joystick.Poll();
    };
  };
  struct Step {
    const char* what;
    std::vector<uint32_t> contexts;
    bool control;
    std::function<void()> input;
    std::vector<uint32_t> delivered;  // game event indexes, in order
  };
  const std::vector<uint32_t> flight = {2, 3, 4}, menus = {8, 7}, flightMenus = {2, 3, 4, 1, 8};
  const Step steps[] = {
      {"Esc pressed quits", flight, false, key(msg::KeyDown, vk::Escape, 1), {0x0B}},
      {"P released pauses", flight, false, key(msg::KeyUp, 'P', up), {0x0C}},
      {"Ctrl+S released", flight, true, key(msg::KeyUp, 'S', up), {0x98}},
      {"fire button", flight, false, joystickPoll(1, plat::kPovCentred), {0x1B, 0x1C, 0x22}},
      {"fire button held", flight, false, joystickPoll(1, plat::kPovCentred), {0x1B, 0x1C, 0x22}},
      {"fire button released",
       flight,
       false,
       joystickPoll(0, plat::kPovCentred),
       {0x1B, 0x1C, 0x23}},
      {"hat up with Ctrl", flight, true, joystickPoll(0, 0), {0x1B, 0x1C, 0x3D}},
      {"hat back to centre", flight, false, joystickPoll(0, plat::kPovCentred), {0x1B, 0x1C, 0x46}},
      {"F1 released: help", menus, false, key(msg::KeyUp, vk::function(1), up), {0x18}},
      {"a typed key", menus, false, key(msg::KeyDown, 'A', 1), {0x50F}},
      {"left button down",
       menus,
       false,
       [&] { mouse.HandleMessage(msg::LButtonDown, plat::mk::LButton, (300 << 16) | 400); },
       {}},
      {"left button held", menus, false, [&] { mouse.Poll(); }, {0x08}},
      {"left button up",
       flightMenus,
       false,
       [&] { mouse.HandleMessage(msg::LButtonUp, 0, (300 << 16) | 400); },
       {0x02}},
      {"pointer moves",
       flightMenus,
       false,
       [&] { mouse.HandleMessage(msg::MouseMove, 0, (150 << 16) | 200); },
       {0x01, 0x00}},
  };
  for (const Step& step : steps) {
    for (uint32_t id : evActiveContextIds()) evDeactivateContext(id);
    for (uint32_t id : step.contexts) evActivateContext(id);
    holdCtrl(step.control);
    gDelivered.clear();
    step.input();
    evDispatchEvents();
    EXPECT_EQ(gDelivered, step.delivered) << step.what;
  }
  holdCtrl(false);
}

}  // namespace
