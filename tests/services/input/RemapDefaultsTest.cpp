#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "services/input/DefaultRemaps.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "services/input/RemapContexts.h"
#include "tests/services/input/InputTestReset.h"

namespace {

std::vector<uint32_t> gDelivered;
int record(const InputEvent& event) {
  gDelivered.push_back(event.code);
  return 1;
}

class RemapDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetInputState();
    gDelivered.clear();
  }
};

struct Raw {
  uint32_t code, flags, key;
};

void activateOnly(const std::vector<uint32_t>& contexts) {
  for (uint32_t id : evActiveContextIds()) evDeactivateContext(id);
  for (uint32_t id : contexts) evActivateContext(id);
}

// Raw input through the active contexts and the handler registry.
TEST_F(RemapDefaultsTest, RawInputReachesTheHandlersOfTheFlightAndMenuContexts) {
  evBuildDefaultRemaps(0);
  evEnableDispatch();
  const std::vector<uint32_t> flight = {2, 3, 4};
  const std::vector<uint32_t> menus = {8, 7};
  const std::vector<uint32_t> flightMenus = {2, 3, 4, 1, 8};
  struct Case {
    std::vector<uint32_t> contexts;  // in activation order
    Raw raw;
    uint32_t expected;  // game event index, 0 for none
  };
  const uint32_t none = 0;
  const Case cases[] = {
      {flight, {io::kKeyUp, 128, 'P'}, 0x0C},
      {flight, {io::kKeyUp, 128, 0x13}, 0x0C},
      {flight, {io::kKeyDown, 64, 0x1B}, 0x0B},
      {flight, {io::kKeyDown, 0, 0x1B}, none},  // auto-repeat
      {flight, {io::kKeyUp, 128, 'S'}, 0x0D},
      {flight, {io::kKeyUp, 132, 'S'}, 0x98},
      {flight, {io::kKeyUp, 144, 0x21}, 0x14},
      {flight, {io::kKeyUp, 128, 0x71}, 0x4D},
      {flight, {io::kKeyDown, 64, 0x20}, 0x22},
      {flight, {io::kKeyUp, 128, 0x20}, 0x23},
      {flight, {io::kKeyUp, 132, 0x68}, 0x3D},
      {flight, {io::kJoystickAxis + 0, 0, 0}, 0x1B},
      {flight, {io::kJoystickAxis + 2, 0, 0}, 0x1E},
      {flight, {io::kJoystickAxis + 3, 0, 0}, 0x1D},
      {flight, {io::kJoystickButton + 0, 64, 0}, 0x22},
      {flight, {io::kJoystickButton + 0, 0, 0}, 0x22},  // held
      {flight, {io::kJoystickButtonUp + 0, 128, 0}, 0x23},
      {flight, {io::kJoystickButton + 4, 64, 0}, 0x5A},
      {flight, {io::kHatUp, 128, 0x68}, 0x3A},
      {flight, {io::kHatUp, 132, 0x68}, 0x3D},
      {flight, {io::kHatUp, 144, 0x68}, 0x3A},
      {flight, {io::kHatDownLeft, 132, 0x61}, 0x42},
      {flight, {io::kHatCentred, 128, 0}, 0x46},
      {flight, {io::kMouseMoveX, 0, 0}, none},
      {{2, 3, 4, 5}, {io::kJoystickAxis + 0, 0, 0}, 0x62},  // free look wins
      {menus, {io::kKeyUp, 128, 0x70}, 0x18},
      {menus, {io::kKeyUp, 144, 0x70}, 0x503},
      {menus, {io::kKeyUp, 128, 0x7B}, 0x50E},
      {menus, {io::kKeyDown, 64, 'A'}, 0x50F},
      {menus, {io::kKeyUp, 129, 'M'}, 0x12C},
      {menus, {io::kKeyUp, 129, 0x6D}, 0x12C},
      {menus, {io::kMouseHeld, 320, 0}, 0x08},
      {menus, {io::kMouseMoveX, 0, 0}, none},
      {flightMenus, {io::kMouseMoveX, 0, 0}, 0x00},
      {flightMenus, {io::kMouseMoveY, 0, 0}, 0x01},
      {flightMenus, {io::kMouseDown, 64, 0}, 0x04},
      {flightMenus, {io::kMouseUp + 1, 128, 0}, 0x03},
      {flightMenus, {io::kMouseDoubleClick + 1, 64, 0}, 0x07},
      {flightMenus, {io::kMouseHeld + 1, 576, 0}, 0x09},
      {flightMenus, {io::kKeyUp, 128, 'P'}, 0x0C},
      {{6}, {io::kKeyUp, 128, 0x09}, 0x500},
      {{6}, {io::kKeyUp, 144, 0x09}, 0x501},
      {{9}, {io::kKeyDown, 0, 'x'}, 0x50F},
      {{10}, {io::kKeyUp, 128, 0x1B}, 0x518},
      {{10}, {io::kKeyUp, 128, 'Q'}, 0x518},
      {{10}, {io::kKeyUp, 128, 0x77}, 0x517},
      {{10}, {io::kKeyUp, 128, 0x6B}, 0x51A},
      {{10}, {io::kMouseDoubleClick + 1, 64, 0}, 0x07},
      {{11}, {io::kKeyDown, 64, 'Z'}, 0x52C},
      {{11}, {io::kKeyUp, 128, 'X'}, 0x52D},
      {{11}, {io::kKeyUp, 128, 0x21}, 0x526},
      {{11}, {io::kKeyDown, 64, 0x25}, 0x524},
      {{11}, {io::kJoystickButton + 1, 0, 0}, 0x526},
      {{11}, {io::kJoystickAxis + 0, 0, 0}, 0x529},
      {{11}, {io::kJoystickAxis + 1, 0, 0}, 0x528},
  };
  for (const Case& c : cases) {
    if (c.expected != none) evRegisterHandler(io::gameEvent(c.expected), record, 1);
  }
  for (const Case& c : cases) {
    activateOnly(c.contexts);
    gDelivered.clear();
    InputEvent event;
    event.code = c.raw.code;
    event.flags = c.raw.flags;
    event.key = c.raw.key;
    evPostEvent(event);
    evDispatchEvents();
    const std::vector<uint32_t> expected =
        c.expected == none ? std::vector<uint32_t>{} : std::vector{io::gameEvent(c.expected)};
    EXPECT_EQ(gDelivered, expected) << std::hex << "raw " << c.raw.code << " flags " << c.raw.flags
                                    << " key " << c.raw.key << " expected " << c.expected;
  }
}

TEST_F(RemapDefaultsTest, TheZoomKeyFollowsTheLanguage) {
  EXPECT_EQ(evZoomKeyForLanguage(7), uint32_t{'Y'});
  EXPECT_EQ(evZoomKeyForLanguage(12), uint32_t{'W'});
  EXPECT_EQ(evZoomKeyForLanguage(9), uint32_t{'Z'});
  evBuildDefaultRemaps(7);
  evActivateContext(11);
  InputEvent event;
  event.code = io::kKeyDown;
  event.flags = 64;
  event.key = 'Y';
  EXPECT_TRUE(evRemapEvent(event));
  EXPECT_EQ(event.code, io::gameEvent(0x52C));
  event.code = io::kKeyDown;
  event.key = 'Z';
  EXPECT_FALSE(evRemapEvent(event));
}

// The start room builds the defaults and the shell's controls screen builds
// them again, while contexts are active: nothing may pile up.
TEST_F(RemapDefaultsTest, BuildingAgainDuplicatesNoContextOrEntry) {
  evBuildDefaultRemaps(0);
  std::map<uint32_t, std::vector<RemapEntry>> first;
  for (uint32_t id = 1; id <= 14; ++id) first[id] = evContextEntries(id);
  EXPECT_EQ(first[9].size(), 2u);
  EXPECT_TRUE(first[14].empty());
  evActivateContext(8);
  evActivateContext(7);
  evActivateContext(3);
  evBuildDefaultRemaps(0);
  evBuildDefaultRemaps(0);
  for (uint32_t id = 1; id <= 14; ++id) EXPECT_EQ(evContextEntries(id), first[id]) << id;
  std::vector<uint32_t> ids = evActiveContextIds();
  const std::vector<uint32_t> defined = evDefinedContextIds();
  ids.insert(ids.end(), defined.begin(), defined.end());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

}  // namespace
