#include <gtest/gtest.h>

#include <vector>

#include "platform/JoystickVirtual.h"
#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "services/input/DVCorvaneJoystick.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "tests/support/TempFolder.h"

namespace {

struct Script {
  int count = 1;
  plat::JoystickCaps caps[2];
  plat::JoystickReading reading[2];
  bool fails[2] = {false, false};
};

class ScriptedReader : public JoystickReader {
 public:
  explicit ScriptedReader(Script& script) : script_(script) {}
  int count() override { return script_.count; }
  bool caps(int index, plat::JoystickCaps& out) override {
    if (index >= script_.count) return false;
    out = script_.caps[index];
    return true;
  }
  bool read(int index, plat::JoystickReading& out) override {
    if (index >= script_.count || script_.fails[index]) return false;
    out = script_.reading[index];
    return true;
  }

 private:
  Script& script_;
};

plat::JoystickCaps capsOf(uint32_t axes, uint32_t buttons) {
  plat::JoystickCaps caps;
  caps.numAxes = axes;
  caps.numButtons = buttons;
  for (uint32_t& max : caps.axisMax) max = 65535;
  caps.hasPov = true;
  return caps;
}

std::vector<InputEvent> drain(InputEventQueue& queue) {
  std::vector<InputEvent> events;
  InputEvent event;
  while (queue.pop(event)) events.push_back(event);
  return events;
}

// The codes and flags of one poll's events of one kind (axes, buttons or hat).
std::vector<std::pair<uint32_t, uint32_t>> poll(DVCorvaneJoystick& joystick, InputEventQueue& queue,
                                                uint32_t kindMask) {
  joystick.Poll();
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const InputEvent& e : drain(queue))
    if ((e.code & 0xFFFFF000) == kindMask) out.emplace_back(e.code, e.flags);
  return out;
}

using Events = std::vector<std::pair<uint32_t, uint32_t>>;

class InputJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script.caps[0] = capsOf(2, 8);
    script.caps[1] = capsOf(2, 4);
  }
  std::unique_ptr<DVCorvaneJoystick> make() {
    return std::make_unique<DVCorvaneJoystick>(queue, std::make_unique<ScriptedReader>(script));
  }
  Script script;
  InputEventQueue queue;
  testsupport::TempFolder folder;
};

TEST_F(InputJoystickTest, AHeldButtonIsPressedThenHeldThenReleased) {
  auto joystick = make();
  script.reading[0].buttons = 1u << 3;
  EXPECT_EQ(poll(*joystick, queue, 0x03001000), (Events{{0x03001003, 64}}));
  EXPECT_EQ(poll(*joystick, queue, 0x03001000), (Events{{0x03001003, 0}}));
  EXPECT_EQ(poll(*joystick, queue, 0x03001000), (Events{{0x03001003, 0}}));
  script.reading[0].buttons = 0;
  EXPECT_EQ(poll(*joystick, queue, 0x03002000), (Events{{0x03002003, 128}}));
  EXPECT_EQ(poll(*joystick, queue, 0x03002000), Events{});
  script.reading[0].buttons = 1u << 8;  // ninth button: not reported
  EXPECT_EQ(poll(*joystick, queue, 0x03001000), Events{});
}

TEST_F(InputJoystickTest, AxesAreThePositionOverTheRange) {
  script.caps[0] = capsOf(4, 8);
  auto joystick = make();
  script.reading[0].axes[0] = 0;
  script.reading[0].axes[1] = 65535;
  script.reading[0].axes[2] = 13107;
  script.reading[0].axes[3] = 52428;
  joystick->Poll();
  const std::vector<InputEvent> events = drain(queue);
  ASSERT_EQ(events.size(), 4u);
  const float expected[] = {0.0f, 1.0f, 0.2f, 0.8f};
  for (uint32_t a = 0; a < 4; ++a) {
    EXPECT_EQ(events[a].code, io::kJoystickAxis + a);
    EXPECT_FLOAT_EQ(events[a].value, expected[a]);
    EXPECT_EQ(events[a].flags, 0u);
  }
}

TEST_F(InputJoystickTest, TheRudderFlagSwapsTheThirdAndFourthAxes) {
  testsupport::ScopedCurrentFolder here(folder.path());
  folder.write("GV2SIM.INI", "[Controls]\nRudderIsThirdAxis=1\n");
  script.caps[0] = capsOf(4, 8);
  auto joystick = make();
  script.reading[0].axes[2] = 65535;  // z
  script.reading[0].axes[3] = 0;      // r
  joystick->Poll();
  const std::vector<InputEvent> events = drain(queue);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].code, io::kJoystickAxis + 3);
  EXPECT_FLOAT_EQ(events[2].value, 1.0f);
  EXPECT_EQ(events[3].code, io::kJoystickAxis + 2);
  EXPECT_FLOAT_EQ(events[3].value, 0.0f);
}

TEST_F(InputJoystickTest, TheHatPostsEachNewDirectionWithItsKeypadKey) {
  auto joystick = make();
  struct Step {
    uint32_t pov;
    bool control;
    std::vector<InputEvent> expected;  // code, flags, key only
  };
  auto hat = [](uint32_t code, uint32_t flags, uint32_t key) {
    InputEvent e;
    e.code = code, e.flags = flags, e.key = key;
    return e;
  };
  const Step steps[] = {
      {0, false, {hat(io::kHatUp, 128, 0x68)}},
      {0, false, {}},  // unchanged
      {4500, true, {hat(io::kHatUpRight, 132, 0x69)}},
      {27000, false, {hat(io::kHatLeft, 128, 0x64)}},
      {1234, false, {}},  // not one of the nine
      {plat::kPovCentred, false, {hat(io::kHatCentred, 128, 0)}},
  };
  for (const Step& step : steps) {
    uint8_t state[256] = {};
    if (step.control) state[plat::vk::Control] = 0x80;
    plat::setKeyboardState(state);
    script.reading[0].pov = step.pov;
    joystick->Poll();
    std::vector<InputEvent> hats;
    for (const InputEvent& e : drain(queue))
      if ((e.code & io::kDeviceMask) == io::kDeviceHat) hats.push_back(e);
    ASSERT_EQ(hats.size(), step.expected.size()) << step.pov;
    for (size_t i = 0; i < hats.size(); ++i) {
      EXPECT_EQ(hats[i].code, step.expected[i].code) << step.pov;
      EXPECT_EQ(hats[i].flags, step.expected[i].flags) << step.pov;
      EXPECT_EQ(hats[i].key, step.expected[i].key) << step.pov;
      EXPECT_EQ(hats[i].value, 1.0f);
    }
  }
  uint8_t none[256] = {};
  plat::setKeyboardState(none);
}

TEST_F(InputJoystickTest, ABogusOrFailedReadingReportsNoAxes) {
  script.caps[0] = capsOf(2, 4);
  auto joystick = make();
  script.reading[0].buttons = 1u << 4;  // above the four buttons
  EXPECT_TRUE(poll(*joystick, queue, 0x03004000).empty());
  script.reading[0].buttons = 0;
  EXPECT_EQ(poll(*joystick, queue, 0x03004000).size(), 2u);
  script.fails[0] = true;
  script.reading[0].pov = 0;
  EXPECT_TRUE(poll(*joystick, queue, 0x03004000).empty());
}

TEST_F(InputJoystickTest, AllThirtyTwoButtonsOfAJoystickAreAccepted) {
  script.caps[0] = capsOf(2, 32);
  auto joystick = make();
  script.reading[0].buttons = 0x80000001u;
  EXPECT_EQ(poll(*joystick, queue, 0x03001000), (Events{{0x03001000, 64}}));
}

TEST_F(InputJoystickTest, ASecondJoystickGivesTheMissingAxesAndMoreButtons) {
  script.count = 2;
  script.caps[0] = capsOf(2, 4);
  script.caps[1] = capsOf(2, 4);
  auto joystick = make();
  script.reading[1].axes[0] = 65535;  // x: axis 3
  script.reading[1].axes[1] = 0;      // y: axis 2
  script.reading[1].buttons = 1u << 1;
  joystick->Poll();
  std::vector<InputEvent> events = drain(queue);
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events[2].code, io::kJoystickAxis + 2);
  EXPECT_FLOAT_EQ(events[2].value, 0.0f);
  EXPECT_EQ(events[3].code, io::kJoystickAxis + 3);
  EXPECT_FLOAT_EQ(events[3].value, 1.0f);
  EXPECT_EQ(events[4].code, io::kJoystickButton + 5);  // after the first's four
  EXPECT_EQ(events[4].flags, 64u);

  script.reading[1].pov = 9000;  // a second joystick with its hat off centre adds no buttons
  EXPECT_EQ(poll(*joystick, queue, 0x03002000), (Events{{0x03002005, 128}}));
}

TEST_F(InputJoystickTest, ASecondJoystickThatCannotBeReadIsDropped) {
  script.count = 2;
  script.fails[1] = true;
  auto joystick = make();
  script.fails[1] = false;  // it comes back, but is not counted until a reset
  EXPECT_EQ(poll(*joystick, queue, 0x03004000).size(), 2u);
  joystick->reset();
  EXPECT_EQ(poll(*joystick, queue, 0x03004000).size(), 4u);
}

TEST_F(InputJoystickTest, NoJoystickPostsNothing) {
  script.count = 0;
  auto joystick = make();
  joystick->Poll();
  EXPECT_EQ(queue.size(), 0u);
}

TEST_F(InputJoystickTest, AJoystickPluggedInLaterIsTakenUpAtOnce) {
  script.count = 0;
  auto joystick = make();
  joystick->Poll();
  EXPECT_EQ(queue.size(), 0u);
  script.count = 1;
  joystick->Poll();
  EXPECT_GT(queue.size(), 0u);
}

// The device on the platform's joysticks, with a joystick that exists only in software.
TEST(InputJoystickPlatformTest, AVirtualJoysticksButtonAndHatReachTheQueue) {
  const int handle = plat::attachVirtualJoystick(2, 8, 1);
  ASSERT_GE(handle, 0);
  if (plat::joystickCount() != 1) GTEST_SKIP() << "this machine has joysticks of its own";
  InputEventQueue queue;
  DVCorvaneJoystick joystick(queue);
  plat::setVirtualJoystickButton(handle, 2, true);
  plat::setVirtualJoystickHat(handle, 0, 8);  // left
  plat::setVirtualJoystickAxis(handle, 0, 32767);
  joystick.Poll();
  const std::vector<InputEvent> events = drain(queue);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].code, io::kJoystickAxis);
  EXPECT_FLOAT_EQ(events[0].value, 1.0f);
  EXPECT_EQ(events[2].code, io::kJoystickButton + 2);
  EXPECT_EQ(events[2].flags, 64u);
  EXPECT_EQ(events[3].code, io::kHatLeft);
  plat::closeJoysticks();
}

}  // namespace
