#include "platform/KeyState.h"

#include "platform/KeyCodes.h"
#include "platform/WindowMessages.h"

#include <cstring>
#include <initializer_list>

namespace plat {

namespace {

struct KeyTable {
  uint8_t entries[256] = {};

  bool down(uint32_t key) const { return (entries[key & 0xFF] & 0x80) != 0; }

  void set(uint32_t key, bool isDown) {
    uint8_t& entry = entries[key & 0xFF];
    if (isDown && !(entry & 0x80)) entry ^= 0x01;  // each press flips the light
    entry = static_cast<uint8_t>(isDown ? (entry | 0x80) : (entry & ~0x80));
  }

  // A key of a pair (Shift, Control, Menu): the side key changes, the generic
  // key is down while either side is.
  void setPair(uint32_t generic, uint32_t left, uint32_t right, uint32_t side, bool isDown) {
    set(side == right ? right : left, isDown);
    bool any = down(left) || down(right);
    uint8_t& entry = entries[generic];
    if (any && !(entry & 0x80)) entry ^= 0x01;
    entry = static_cast<uint8_t>(any ? (entry | 0x80) : (entry & ~0x80));
  }

  void change(uint32_t key, uint32_t side, bool isDown) {
    switch (key) {
      case vk::Shift: setPair(vk::Shift, vk::LShift, vk::RShift, side, isDown); break;
      case vk::Control: setPair(vk::Control, vk::LControl, vk::RControl, side, isDown); break;
      case vk::Menu: setPair(vk::Menu, vk::LMenu, vk::RMenu, side, isDown); break;
      default: set(key, isDown); break;
    }
  }
};

KeyTable messageKeys;
KeyTable asyncKeys;

int16_t asQuery(uint8_t entry) {
  int16_t result = (entry & 0x80) ? static_cast<int16_t>(0x8000) : 0;
  return static_cast<int16_t>(result | (entry & 0x01));
}

// The side key of a pair from the key data (scan code and extended bit).
uint32_t sideKey(uint32_t key, intptr_t lParam) {
  return sideKeyOf(key, static_cast<uint32_t>(lParam >> 16) & 0xFF,
                   (lParam & keydata::Extended) != 0);
}

}  // namespace

int16_t keyState(uint32_t virtualKey) { return asQuery(messageKeys.entries[virtualKey & 0xFF]); }

int16_t asyncKeyState(uint32_t virtualKey) { return asQuery(asyncKeys.entries[virtualKey & 0xFF]); }

void keyboardState(uint8_t out[256]) { std::memcpy(out, messageKeys.entries, 256); }

void setKeyboardState(const uint8_t state[256]) {
  std::memcpy(messageKeys.entries, state, 256);
  std::memcpy(asyncKeys.entries, state, 256);
}

void noteKeyMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case msg::KeyDown:
    case msg::SysKeyDown:
    case msg::KeyUp:
    case msg::SysKeyUp: {
      auto key = static_cast<uint32_t>(wParam & 0xFF);
      bool isDown = message == msg::KeyDown || message == msg::SysKeyDown;
      messageKeys.change(key, sideKey(key, lParam), isDown);
      break;
    }
    case msg::LButtonDown:
    case msg::LButtonDblClk: messageKeys.set(vk::LButton, true); break;
    case msg::LButtonUp: messageKeys.set(vk::LButton, false); break;
    case msg::RButtonDown:
    case msg::RButtonDblClk: messageKeys.set(vk::RButton, true); break;
    case msg::RButtonUp: messageKeys.set(vk::RButton, false); break;
    case msg::MButtonDown:
    case msg::MButtonDblClk: messageKeys.set(vk::MButton, true); break;
    case msg::MButtonUp: messageKeys.set(vk::MButton, false); break;
    default: break;
  }
}

void noteAsyncKey(uint32_t virtualKey, uint32_t side, bool down) {
  asyncKeys.change(virtualKey, side, down);
}

void setLockLights(bool capsLock, bool numLock, bool scrollLock) {
  for (KeyTable* table : {&messageKeys, &asyncKeys}) {
    auto light = [table](uint32_t key, bool on) {
      uint8_t& entry = table->entries[key];
      entry = static_cast<uint8_t>(on ? (entry | 0x01) : (entry & ~0x01));
    };
    light(vk::Capital, capsLock);
    light(vk::NumLock, numLock);
    light(vk::Scroll, scrollLock);
  }
}

}  // namespace plat
