#include <gtest/gtest.h>

#include "platform/Joystick.h"
#include "platform/JoystickVirtual.h"

namespace {

class JoystickTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::closeJoysticks(); }
};

TEST_F(JoystickTest, AVirtualJoystickIsListedWithItsAxesButtonsAndHat) {
  const int base = plat::joystickCount();  // joysticks of the machine come first
  const int handle = plat::attachVirtualJoystick(4, 10, 1);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(plat::joystickCount(), base + 1);
  plat::JoystickCaps caps;
  ASSERT_TRUE(plat::joystickCaps(base, caps));
  EXPECT_EQ(caps.numAxes, 4u);
  EXPECT_EQ(caps.numButtons, 10u);
  EXPECT_TRUE(caps.hasPov);
  EXPECT_EQ(caps.axisMin[2], 0u);
  EXPECT_EQ(caps.axisMax[2], 65535u);
  EXPECT_FALSE(plat::joystickCaps(base + 1, caps));
}

TEST_F(JoystickTest, ReadingsFollowTheDevice) {
  const int base = plat::joystickCount();
  const int handle = plat::attachVirtualJoystick(4, 10, 1);
  ASSERT_GE(handle, 0);
  ASSERT_TRUE(plat::setVirtualJoystickAxis(handle, 0, -32768));
  ASSERT_TRUE(plat::setVirtualJoystickAxis(handle, 1, 32767));
  ASSERT_TRUE(plat::setVirtualJoystickAxis(handle, 2, 0));
  ASSERT_TRUE(plat::setVirtualJoystickButton(handle, 0, true));
  ASSERT_TRUE(plat::setVirtualJoystickButton(handle, 9, true));
  plat::JoystickReading reading;
  ASSERT_TRUE(plat::readJoystick(base, reading));
  EXPECT_EQ(reading.axes[0], 0u);
  EXPECT_EQ(reading.axes[1], 65535u);
  EXPECT_EQ(reading.axes[2], 32768u);
  EXPECT_EQ(reading.buttons, (1u << 0) | (1u << 9));
  EXPECT_EQ(reading.pov, plat::kPovCentred);

  struct Case {
    uint8_t bits;
    uint32_t pov;
  };
  const Case hats[] = {{1, 0},     {3, 4500},  {2, 9000},
                       {6, 13500}, {4, 18000}, {12, 22500},
                       {8, 27000}, {9, 31500}, {0, plat::kPovCentred}};
  for (const Case& c : hats) {
    ASSERT_TRUE(plat::setVirtualJoystickHat(handle, 0, c.bits));
    ASSERT_TRUE(plat::readJoystick(base, reading));
    EXPECT_EQ(reading.pov, c.pov) << int{c.bits};
  }
  ASSERT_TRUE(plat::setVirtualJoystickButton(handle, 0, false));
  ASSERT_TRUE(plat::readJoystick(base, reading));
  EXPECT_EQ(reading.buttons, 1u << 9);
}

TEST_F(JoystickTest, ADetachedJoystickCannotBeRead) {
  const int base = plat::joystickCount();
  const int first = plat::attachVirtualJoystick(2, 4, 0);
  const int second = plat::attachVirtualJoystick(3, 6, 1);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(plat::joystickCount(), base + 2);
  plat::JoystickReading reading;
  ASSERT_TRUE(plat::readJoystick(base + 1, reading));
  plat::detachVirtualJoystick(first);
  EXPECT_EQ(plat::joystickCount(), base + 1);
  plat::JoystickCaps caps;
  ASSERT_TRUE(plat::joystickCaps(base, caps));  // the second one moved up
  EXPECT_EQ(caps.numAxes, 3u);
  EXPECT_FALSE(plat::readJoystick(base + 1, reading));
}

}  // namespace
