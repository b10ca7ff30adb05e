#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace plat;

KeyCode fromKey(uint32_t virtualKey, int keycode, bool numLock = true, bool extended = false) {
  return keyCodeFromSdl(sdlScancodeFromVirtualKey(virtualKey, extended), keycode, numLock);
}

TEST(WindowKeyCodes, KeysMapToVirtualKeysScanCodesAndExtendedBit) {
  struct Case {
    uint32_t key;
    bool extended;
    int keycode;
    bool numLock;
    uint32_t wantKey;
    uint32_t wantScan;
    bool wantExtended;
  };
  const Case cases[] = {
      {'A', false, 'a', true, 'A', 0x1E, false},
      {'7', false, '7', true, '7', 0x08, false},
      {vk::Return, false, '\r', true, vk::Return, 0x1C, false},
      {vk::Return, true, 0, true, vk::Return, 0x1C, true},  // keypad Enter
      {vk::Control, true, 0, true, vk::Control, 0x1D, true},
      {vk::Menu, false, 0, true, vk::Menu, 0x38, false},
      {vk::Up, false, 0, true, vk::Up, 0x48, true},
      {vk::function(4), false, 0, true, vk::function(4), 0x3E, false},
      {vk::numpad(8), false, 0, true, vk::numpad(8), 0x48, false},
      {vk::numpad(8), false, 0, false, vk::Up, 0x48,
       false},  // Num Lock off: the cursor key, not extended
      {vk::numpad(5), false, 0, false, vk::Clear, 0x4C, false},
      {vk::Oem4, false, '[', true, vk::Oem4, 0x1A, false},
  };
  for (const Case& c : cases) {
    KeyCode code = fromKey(c.key, c.keycode, c.numLock, c.extended);
    EXPECT_EQ(code.virtualKey, c.wantKey) << "key " << c.key;
    EXPECT_EQ(code.scanCode, c.wantScan) << "key " << c.key;
    EXPECT_EQ(code.extended, c.wantExtended) << "key " << c.key;
  }
}

TEST(WindowKeyCodes, LettersFollowTheLayoutOtherKeysTheirPlace) {
  // The key where US keyboards have Q gives 'a' on a French layout.
  EXPECT_EQ(fromKey('Q', 'a').virtualKey, uint32_t{'A'});
  // A letter key whose layout gives no letter keeps its place's letter.
  EXPECT_EQ(fromKey('Q', 0).virtualKey, uint32_t{'Q'});
  // Punctuation stays by position whatever the layout says.
  EXPECT_EQ(fromKey(vk::Oem1, 'm').virtualKey, vk::Oem1);
}

TEST(WindowKeyCodes, PairKeysTakeTheirSideFromScanCodeAndExtendedBit) {
  struct Case {
    uint32_t key;
    uint32_t scan;
    bool extended;
    uint32_t want;
  };
  const Case cases[] = {
      {vk::Shift, 0x2A, false, vk::LShift},
      {vk::Shift, 0x36, false, vk::RShift},
      {vk::Control, 0x1D, false, vk::LControl},
      {vk::Control, 0x1D, true, vk::RControl},
      {vk::Menu, 0x38, false, vk::LMenu},
      {vk::Menu, 0x38, true, vk::RMenu},
      {'A', 0x1E, true, 'A'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sideKeyOf(c.key, c.scan, c.extended), c.want) << "key " << c.key;
}

TEST(WindowKeyCodes, UnknownKeysAreZero) {
  EXPECT_EQ(keyCodeFromSdl(0, 0, true).virtualKey, 0u);
  EXPECT_EQ(sdlScancodeFromVirtualKey(0xFF), 0);
}

TEST(WindowKeyCodes, CharactersFollowShiftCapsLockAndControl) {
  struct Case {
    uint32_t key;
    bool shift, control, caps;
    char want;
  };
  const Case cases[] = {
      {'A', false, false, false, 'a'},
      {'A', true, false, false, 'A'},
      {'A', false, false, true, 'A'},
      {'A', true, false, true, 'a'},
      {'C', false, true, false, 0x03},
      {'1', false, false, false, '1'},
      {'1', true, false, false, '!'},
      {'0', true, false, false, ')'},
      {vk::Oem2, true, false, false, '?'},
      {vk::OemMinus, false, false, false, '-'},
      {vk::Space, false, false, false, ' '},
      {vk::Return, false, false, false, '\r'},
      {vk::Back, false, false, false, '\b'},
      {vk::Escape, false, false, false, 0x1B},
      {vk::numpad(3), false, false, false, '3'},
      {vk::Divide, false, false, false, '/'},
      {vk::function(1), false, false, false, 0},
      {vk::Shift, true, false, false, 0},
      {'2', false, true, false, 0},
  };
  for (const Case& c : cases) {
    uint8_t keys[256] = {};
    if (c.shift) keys[vk::Shift] = 0x80;
    if (c.control) keys[vk::Control] = 0x80;
    if (c.caps) keys[vk::Capital] = 0x01;
    EXPECT_EQ(characterForKey(c.key, keys), c.want) << "key " << c.key;
  }
}

TEST(WindowKeyState, PairsAreDownWhileEitherSideIsAndPressesToggle) {
  uint8_t none[256] = {};
  setKeyboardState(none);
  intptr_t leftShift = intptr_t{0x2A} << 16, rightShift = intptr_t{0x36} << 16;
  noteKeyMessage(msg::KeyDown, vk::Shift, leftShift);
  noteKeyMessage(msg::KeyDown, vk::Shift, rightShift);
  noteKeyMessage(msg::KeyUp, vk::Shift, leftShift);
  EXPECT_TRUE(keyState(vk::Shift) & 0x8000);
  EXPECT_FALSE(keyState(vk::LShift) & 0x8000);
  EXPECT_TRUE(keyState(vk::RShift) & 0x8000);
  noteKeyMessage(msg::KeyUp, vk::Shift, rightShift);
  EXPECT_FALSE(keyState(vk::Shift) & 0x8000);

  noteKeyMessage(msg::KeyDown, vk::Capital, 0);
  noteKeyMessage(msg::KeyDown, vk::Capital, keydata::WasDown);  // auto-repeat: no second toggle
  noteKeyMessage(msg::KeyUp, vk::Capital, 0);
  EXPECT_EQ(keyState(vk::Capital), 1);

  noteKeyMessage(msg::LButtonDown, 0, 0);
  EXPECT_TRUE(keyState(vk::LButton) & 0x8000);
  // The message-time state is not the keyboard's own.
  EXPECT_FALSE(asyncKeyState(vk::LButton) & 0x8000);
  uint8_t all[256];
  keyboardState(all);
  EXPECT_EQ(all[vk::LButton] & 0x80, 0x80);
}

}  // namespace
