#include <gtest/gtest.h>

#include "platform/WindowMessages.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputDevices.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"

namespace {

int gCalls = 0;
int count(const InputEvent&) { return ++gCalls; }

// What the main loop and the window procedure call reaches the input system.
TEST(InputStartupTest, TheMainLoopsCallsReachTheDevicesAndTheHandlers) {
  resetInputState();
  ASSERT_TRUE(ioInit());
  EXPECT_TRUE(ioHandleWindowMessage(plat::msg::KeyUp, 'G',
                                    1 | plat::keydata::WasDown | plat::keydata::GoingUp));
  ioPollDevices();
  evBeginContext(3);
  evMapKeyEvent(0x01006000, 128, 'G', 0xFF10013A, false);
  evEndContext();
  evActivateContext(3);
  evRegisterHandler(0xFF10013A, count, 0);
  evEnableDispatch();
  evDispatchEvents();
  EXPECT_EQ(gCalls, 1);
  ioShutdown();
  EXPECT_FALSE(evDispatchEnabled());
  EXPECT_FALSE(ioHandleWindowMessage(plat::msg::KeyUp, 'G', 1));
}

}  // namespace
