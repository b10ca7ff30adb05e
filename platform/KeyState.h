#pragma once
// The keyboard and mouse-button state by virtual key (platform/KeyCodes.h).
// An entry has bit 7 set while the key is down and bit 0 toggled by each
// press (Caps Lock, Num Lock and Scroll Lock use it as their light).
//
// keyState follows the key messages as they are taken from the queue, so
// while a key message is handled it reads the state that goes with it;
// asyncKeyState follows the keyboard itself. Shift, Control and Menu (Alt)
// are down while either key of the pair is; LShift, RShift, ... tell them apart.

#include <cstdint>

namespace plat {

// Bit 15 set while down, bit 0 the toggle, as key queries have always read.
int16_t keyState(uint32_t virtualKey);
int16_t asyncKeyState(uint32_t virtualKey);

// All 256 entries of keyState, bit 7 down, bit 0 toggled.
void keyboardState(uint8_t out[256]);
// Replaces the message-time state (and the asynchronous one with it).
void setKeyboardState(const uint8_t state[256]);

// Used by the message queue: a key or mouse-button message is taken from the
// queue (message-time state) or a key changes on the keyboard (asynchronous).
void noteKeyMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void noteAsyncKey(uint32_t virtualKey, uint32_t sideKey, bool down);
// Caps Lock and Num Lock lights as the keyboard has them at start-up.
void setLockLights(bool capsLock, bool numLock, bool scrollLock);

}  // namespace plat
