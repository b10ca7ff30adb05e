// Headless there is no force-feedback joystick: the platform says so and
// the game goes on without force feedback.

#include <gtest/gtest.h>

#include "platform/Haptic.h"

TEST(Haptic, NoForceFeedbackJoystickHeadless) {
  auto device = plat::openHapticJoystick();
  if (device) GTEST_SKIP() << "a force-feedback joystick is attached: " << device->name();
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(plat::openHapticJoystick(), nullptr);  // asking again is harmless
}
