#pragma once
// Raw device codes, event flags and game event ids. A raw code's top byte is
// its device class; the rest names the input (key down, axis 2, hat left...).

#include <cstdint>

namespace io {

// Device classes (the top byte of a raw code).
inline constexpr uint32_t kDeviceKeyboard = 0x01000000;
inline constexpr uint32_t kDeviceMouse = 0x02000000;
inline constexpr uint32_t kDeviceJoystick = 0x03000000;
inline constexpr uint32_t kDeviceFourth = 0x04000000;  // a class no device here produces
inline constexpr uint32_t kDeviceHat = 0x13000000;
inline constexpr uint32_t kDeviceMask = 0xFF000000;

// Keyboard.
inline constexpr uint32_t kKeyDown = 0x01005000;
inline constexpr uint32_t kKeyUp = 0x01006000;

// Mouse: add 1 for y (moves) or for the right button.
inline constexpr uint32_t kMouseMoveX = 0x02004000;
inline constexpr uint32_t kMouseMoveY = 0x02004001;
inline constexpr uint32_t kMouseDown = 0x02001000;
inline constexpr uint32_t kMouseUp = 0x02002000;
inline constexpr uint32_t kMouseDoubleClick = 0x02003000;
inline constexpr uint32_t kMouseHeld = 0x02007000;

// Joystick: add the axis or button number.
inline constexpr uint32_t kJoystickAxis = 0x03004000;
inline constexpr uint32_t kJoystickButton = 0x03001000;  // pressed (flag 64) or held (flag 0)
inline constexpr uint32_t kJoystickButtonUp = 0x03002000;

// Hat directions.
inline constexpr uint32_t kHatLeft = 0x13008001;
inline constexpr uint32_t kHatRight = 0x13008002;
inline constexpr uint32_t kHatUp = 0x13008003;
inline constexpr uint32_t kHatDown = 0x13008004;
inline constexpr uint32_t kHatUpLeft = 0x13008005;
inline constexpr uint32_t kHatUpRight = 0x13008006;
inline constexpr uint32_t kHatDownLeft = 0x13008007;
inline constexpr uint32_t kHatDownRight = 0x13008008;
inline constexpr uint32_t kHatCentred = 0x13008009;

// The keypad key that a hat direction's events carry (0 when centred or for
// another code).
constexpr uint32_t hatKeypadKey(uint32_t hatCode) {
  constexpr uint32_t kKeys[] = {0x64, 0x66, 0x68, 0x62, 0x67, 0x69, 0x61, 0x63, 0};
  const uint32_t direction = hatCode - kHatLeft;
  return direction < 9 ? kKeys[direction] : 0;
}

// Event flags.
inline constexpr uint32_t kFlagAlt = 1;
inline constexpr uint32_t kFlagCtrl = 4;
inline constexpr uint32_t kFlagShift = 16;
inline constexpr uint32_t kFlagPressed = 64;
inline constexpr uint32_t kFlagReleased = 128;
inline constexpr uint32_t kFlagLeftButton = 256;
inline constexpr uint32_t kFlagRightButton = 512;

// Game event ids: 0 to 324 the player actions (0 to 10 pointer events),
// from 0x500 up the interface events.
inline constexpr uint32_t kGameEventBase = 0xFF100000;
inline constexpr uint32_t kActionCount = 325;
inline constexpr uint32_t kFirstBindableAction = 11;
inline constexpr uint32_t kTypedKey = 0xFF10050F;

constexpr uint32_t gameEvent(uint32_t index) { return kGameEventBase + index; }

}  // namespace io
