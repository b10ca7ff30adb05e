#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"

namespace {

std::vector<InputEvent> gReceived;

int record(const InputEvent& event) {
  gReceived.push_back(event);
  return 7;
}
int recordOther(const InputEvent& event) {
  gReceived.push_back(event);
  return 9;
}
uint32_t fakeTick() { return 123456; }

struct RecordingObject : InputEventHandler {
  int handleEvent(const InputEvent& event) override {
    codes.push_back(event.code);
    return 5;
  }
  std::vector<uint32_t> codes;
};

class InputEventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetInputState();
    gReceived.clear();
  }
  void TearDown() override { plat::setTickSource(nullptr); }
};

InputEvent keyEvent(uint32_t code, uint32_t key, uint32_t flags) {
  InputEvent event;
  event.code = code;
  event.key = key;
  event.flags = flags;
  return event;
}

TEST_F(InputEventQueueTest, KeepsFiftyEventsInOrderAndDropsTheRest) {
  for (uint32_t i = 0; i < 51; ++i) {
    InputEvent event;
    event.time = i;
    EXPECT_EQ(evPostEvent(event), i < 50) << i;
  }
  EXPECT_EQ(evEventQueue().freeRecords(), 0u);
  InputEvent out;
  for (uint32_t i = 0; i < 50; ++i) {
    ASSERT_TRUE(evEventQueue().pop(out));
    EXPECT_EQ(out.time, i);
  }
  EXPECT_FALSE(evEventQueue().pop(out));
  EXPECT_TRUE(evPostEvent(out));  // records come back after use
}

TEST_F(InputEventQueueTest, RegisteringAnIdTwiceKeepsOneEntryWithTheNewHandler) {
  evEnableDispatch();
  EXPECT_TRUE(evRegisterHandler(io::gameEvent(12), record, 1));
  EXPECT_TRUE(evRegisterHandler(io::gameEvent(12), recordOther, 1));
  EXPECT_EQ(evSendEvent(io::gameEvent(12)), 9);
  EXPECT_EQ(gReceived.size(), 1u);
  EXPECT_TRUE(evUnregisterHandler(io::gameEvent(12)));
  EXPECT_FALSE(evUnregisterHandler(io::gameEvent(12)));  // only one entry was there
  EXPECT_EQ(evSendEvent(io::gameEvent(12)), 0);
}

TEST_F(InputEventQueueTest, UnregisteringAFunctionRemovesEveryIdBoundToIt) {
  evEnableDispatch();
  evRegisterHandler(io::gameEvent(20), record, 0);
  evRegisterHandler(io::gameEvent(21), record, 0);
  evRegisterHandler(io::gameEvent(22), recordOther, 0);
  EXPECT_TRUE(evUnregisterHandlerFunction(record));
  EXPECT_FALSE(evUnregisterHandlerFunction(record));
  EXPECT_EQ(evSendEvent(io::gameEvent(20)), 0);
  EXPECT_EQ(evSendEvent(io::gameEvent(21)), 0);
  EXPECT_EQ(evSendEvent(io::gameEvent(22)), 9);
}

// Handlers called at once get a fully defined event, not stray flags and values.
TEST_F(InputEventQueueTest, SentEventsCarryTheIdTheTimeAndZeroedFields) {
  plat::setTickSource(fakeTick);
  evEnableDispatch();
  evRegisterHandler(0xFF100011, record, 0);
  EXPECT_EQ(evSendEvent(0xFF100011), 7);
  ASSERT_EQ(gReceived.size(), 1u);
  const InputEvent& event = gReceived[0];
  EXPECT_EQ(event.code, 0xFF100011u);
  EXPECT_EQ(event.time, 123456u);
  EXPECT_EQ(event.flags, 0u);
  EXPECT_EQ(event.value, 0.0f);
  EXPECT_EQ(event.key, 0u);
  EXPECT_EQ(event.character, 0u);
}

TEST_F(InputEventQueueTest, NothingIsSentOrDispatchedWhileDispatchIsDisabled) {
  evRegisterHandler(io::gameEvent(12), record, 0);
  EXPECT_NE(evSendEvent(io::gameEvent(12)), 0);
  evBeginContext(2);
  evMapDeviceEvent(io::kKeyDown, io::gameEvent(12), false);
  evEndContext();
  evActivateContext(2);
  evPostEvent(keyEvent(io::kKeyDown, 'A', 64));
  evDispatchEvents();
  EXPECT_TRUE(gReceived.empty());
  EXPECT_EQ(evEventQueue().size(), 1u);  // kept until dispatch is enabled
  evEnableDispatch();
  evDispatchEvents();
  EXPECT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(evEventQueue().size(), 0u);
}

TEST_F(InputEventQueueTest, DispatchRemapsEachEventAndCallsItsHandlerOrDropsIt) {
  RecordingObject object;
  evBeginContext(3);
  evMapKeyEvent(io::kKeyUp, 128, 'G', io::gameEvent(0x13A), false);
  evMapDeviceEvent(io::kJoystickAxis, io::gameEvent(0x1B), false);
  evEndContext();
  evActivateContext(3);
  evRegisterHandler(io::gameEvent(0x13A), record, 1);
  evRegisterHandlerObject(io::gameEvent(0x1B), &object, 1);
  evEnableDispatch();

  evPostEvent(keyEvent(io::kKeyUp, 'G', 128));
  evPostEvent(keyEvent(io::kKeyUp, 'H', 128));  // no mapping: dropped
  evPostEvent(keyEvent(io::kJoystickAxis, 0, 0));
  evPostEvent(keyEvent(io::kKeyUp, 'G', 132));  // Ctrl held: no mapping
  evDispatchEvents();

  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0].code, io::gameEvent(0x13A));
  EXPECT_EQ(gReceived[0].key, uint32_t{'G'});
  EXPECT_EQ(object.codes, std::vector<uint32_t>{io::gameEvent(0x1B)});
  EXPECT_EQ(evEventQueue().size(), 0u);
  EXPECT_TRUE(evUnregisterHandlerFunction(&object));
}

}  // namespace
