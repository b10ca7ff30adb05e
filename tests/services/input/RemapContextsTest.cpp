#include <gtest/gtest.h>

#include <vector>

#include "services/input/InputCodes.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"

namespace {

constexpr uint32_t kA = io::gameEvent(0x20), kB = io::gameEvent(0x21);

InputEvent keyEvent(uint32_t code, uint32_t flags, uint32_t key, uint32_t character = 0) {
  InputEvent event;
  event.code = code;
  event.flags = flags;
  event.key = key;
  event.character = character;
  return event;
}

// The code an event gets, 0 when it matches nothing.
uint32_t remapped(InputEvent event) { return evRemapEvent(event) ? event.code : 0; }

class RemapContextsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetInputState(); }
};

TEST_F(RemapContextsTest, LastActivatedContextAndLastAddedEntryWin) {
  struct Case {
    const char* what;
    void (*build)();
    InputEvent event;
    uint32_t expected;
  };
  const Case cases[] = {
      {"context activated last wins",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false);
         evBeginContext(2), evMapDeviceEvent(io::kKeyDown, kB, false), evEndContext();
         evActivateContext(2), evActivateContext(1);
       },
       keyEvent(io::kKeyDown, 64, 'Q'), kA},
      {"reactivating moves a context to the front",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false);
         evBeginContext(2), evMapDeviceEvent(io::kKeyDown, kB, false), evEndContext();
         evActivateContext(2), evActivateContext(1), evActivateContext(2);
       },
       keyEvent(io::kKeyDown, 64, 'Q'), kB},
      {"entry added last wins",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false);
         evMapDeviceEvent(io::kKeyDown, kB, false), evEndContext(), evActivateContext(1);
       },
       keyEvent(io::kKeyDown, 64, 'Q'), kB},
      {"exact entry: released without Shift does not match Shift held",
       [] {
         evBeginContext(1), evMapKeyEvent(io::kKeyUp, 128, 'G', kA, false), evEndContext();
         evActivateContext(1);
       },
       keyEvent(io::kKeyUp, 144, 'G'), 0},
      {"exact entry: wrong key",
       [] {
         evBeginContext(1), evMapKeyEvent(io::kKeyUp, 128, 'G', kA, false), evEndContext();
         evActivateContext(1);
       },
       keyEvent(io::kKeyUp, 128, 'H'), 0},
      {"exact entry matches",
       [] {
         evBeginContext(1), evMapKeyEvent(io::kKeyUp, 128, 'G', kA, false), evEndContext();
         evActivateContext(1);
       },
       keyEvent(io::kKeyUp, 128, 'G'), kA},
      {"device entry ignores flags and key",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kJoystickButton + 1, kA, false), evEndContext();
         evActivateContext(1);
       },
       keyEvent(io::kJoystickButton + 1, 0, 77), kA},
      {"inactive context is not searched",
       [] { evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false), evEndContext(); },
       keyEvent(io::kKeyDown, 64, 'Q'), 0},
      {"deactivated context is not searched",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false), evEndContext();
         evActivateContext(1), evDeactivateContext(1);
       },
       keyEvent(io::kKeyDown, 64, 'Q'), 0},
      {"replace overwrites the entry of the game id",
       [] {
         evBeginContext(1), evMapDeviceEvent(io::kKeyDown, kA, false);
         evMapDeviceEvent(io::kKeyUp, kA, true), evEndContext(), evActivateContext(1);
       },
       keyEvent(io::kKeyDown, 64, 'Q'), 0},
  };
  for (const Case& c : cases) {
    resetInputState();
    c.build();
    EXPECT_EQ(remapped(c.event), c.expected) << c.what;
  }
}

TEST_F(RemapContextsTest, UnknownContextsCannotBeActivatedOrDeactivated) {
  EXPECT_FALSE(evActivateContext(5));
  EXPECT_FALSE(evDeactivateContext(5));
  evBeginContext(5);
  evEndContext();
  EXPECT_FALSE(evDeactivateContext(5));
  EXPECT_TRUE(evActivateContext(5));
  EXPECT_TRUE(evActivateContext(5));  // again: stays one context
  EXPECT_EQ(evActiveContextIds(), std::vector<uint32_t>{5});
  EXPECT_TRUE(evDefinedContextIds().empty());
}

// Opening an active context edits that context instead of making a second one.
TEST_F(RemapContextsTest, BeginningAnActiveContextOpensItWithoutADuplicate) {
  evBeginContext(7);
  evMapDeviceEvent(io::kKeyDown, kA, false);
  evEndContext();
  evActivateContext(7);
  evBeginContext(7);
  evMapDeviceEvent(io::kKeyUp, kB, false);
  evEndContext();
  EXPECT_EQ(evActiveContextIds(), std::vector<uint32_t>{7});
  EXPECT_TRUE(evDefinedContextIds().empty());
  EXPECT_EQ(remapped(keyEvent(io::kKeyUp, 128, 'Q')), kB);
  EXPECT_TRUE(evDeactivateContext(7));
  EXPECT_FALSE(evDeactivateContext(7));
}

TEST_F(RemapContextsTest, MapOperationsNeedAnOpenContext) {
  EXPECT_FALSE(evMapDeviceEvent(io::kKeyDown, kA, false));
  EXPECT_FALSE(evMapKeyEvent(io::kKeyDown, 64, 'A', kA, false));
  EXPECT_FALSE(evUnmapGameEvent(kA));
  evBeginContext(1);
  EXPECT_TRUE(evMapDeviceEvent(io::kKeyDown, kA, false));
  EXPECT_TRUE(evMapKeyEvent(io::kKeyUp, 128, 'A', kA, false));
  EXPECT_TRUE(evUnmapGameEvent(kA));
  EXPECT_FALSE(evUnmapGameEvent(kA));
  evEndContext();
  EXPECT_TRUE(evContextEntries(1).empty());
}

TEST_F(RemapContextsTest, ChatLineTakesTypedKeysAndLetsOtherKeysThrough) {
  evBeginContext(2);
  evMapKeyEvent(io::kKeyDown, 64, 0x25, kA, false);  // left arrow
  evMapKeyEvent(io::kKeyUp, 128, 'S', kB, false);
  evEndContext();
  evActivateContext(2);
  evSetChatEntryActive(true);
  struct Case {
    InputEvent event;
    bool delivered;
    uint32_t code;
  };
  const Case cases[] = {
      {keyEvent(io::kKeyDown, 64, 'S', 's'), true, io::kTypedKey},
      {keyEvent(io::kKeyUp, 128, 'S', 's'), false, io::kTypedKey},  // swallowed
      {keyEvent(io::kKeyDown, 64, 13), true, io::kTypedKey},        // Enter
      {keyEvent(io::kKeyDown, 0, 8), true, io::kTypedKey},          // Backspace, repeating
      {keyEvent(io::kKeyDown, 64, 0x25), true, kA},                 // arrows still remap
      {keyEvent(io::kKeyDown, 64, 0x70), false, io::kKeyDown},      // F1: no character, no entry
  };
  for (const Case& c : cases) {
    InputEvent event = c.event;
    EXPECT_EQ(evRemapEvent(event), c.delivered) << c.event.key;
    EXPECT_EQ(event.code, c.code) << c.event.key;
  }
  evSetChatEntryActive(false);
  EXPECT_EQ(remapped(keyEvent(io::kKeyUp, 128, 'S', 's')), kB);
}

TEST_F(RemapContextsTest, FreeingDeletesEveryContextAndEndsEditing) {
  evBeginContext(1);
  evBeginContext(2);
  evActivateContext(1);
  evFreeContexts();
  EXPECT_TRUE(evActiveContextIds().empty());
  EXPECT_TRUE(evDefinedContextIds().empty());
  EXPECT_FALSE(evMapDeviceEvent(io::kKeyDown, kA, false));
}

}  // namespace
