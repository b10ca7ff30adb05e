#pragma once
// Joysticks that exist only in software, for tests: they are listed and read
// like attached ones.

#include <cstdint>

namespace plat {

// Attaches one; its handle, or -1 when virtual joysticks are not available.
int attachVirtualJoystick(int axes, int buttons, int hats);
void detachVirtualJoystick(int handle);
bool setVirtualJoystickAxis(int handle, int axis, int16_t value);  // -32768 to 32767
bool setVirtualJoystickButton(int handle, int button, bool down);
// The hat position as SDL-style bits: 1 up, 2 right, 4 down, 8 left.
bool setVirtualJoystickHat(int handle, int hat, uint8_t bits);

}  // namespace plat
