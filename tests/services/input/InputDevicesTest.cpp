#include <gtest/gtest.h>

#include "platform/KeyCodes.h"
#include "platform/WindowMessages.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "services/input/InputDevices.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"

namespace {

namespace msg = plat::msg;

TEST(InputDevicesTest, WindowMessagesGoToTheDevicesUntilOneConsumesThem) {
  resetInputState();
  ASSERT_TRUE(ioInit());
  EXPECT_TRUE(ioHandleWindowMessage(msg::KeyDown, 'G', 1));
  EXPECT_FALSE(
      ioHandleWindowMessage(msg::SysKeyDown, plat::vk::function(4), 1 | plat::keydata::AltDown));
  EXPECT_FALSE(ioHandleWindowMessage(msg::Paint, 0, 0));
  EXPECT_FALSE(ioHandleWindowMessage(msg::MouseMove, 0, 0));  // no display surface
  ioPollDevices();                                            // no joystick: nothing
  ioResetJoystick();
  ASSERT_EQ(evEventQueue().size(), 2u);
  EXPECT_EQ(evEventQueue().peek()->code, io::kKeyDown);
  evEventQueue().clear();

  evBeginContext(2);
  evEnableDispatch();
  ioShutdown();
  EXPECT_FALSE(evDispatchEnabled());
  EXPECT_TRUE(evDefinedContextIds().empty());
  EXPECT_FALSE(ioHandleWindowMessage(msg::KeyDown, 'G', 1));  // no devices
  EXPECT_EQ(evEventQueue().size(), 0u);
}

}  // namespace
