#pragma once
// Joysticks polled by number, the way the game reads them: the attached
// joysticks in the order the system lists them, each with up to six axes
// (x, y, z, r, u, v) as positions 0 to 65535, up to 32 buttons as bits, and
// the first hat as a point of view in hundredths of a degree clockwise from
// forward (65535 centred). Readings are taken from the device at each call.

#include <cstdint>

namespace plat {

inline constexpr uint32_t kPovCentred = 65535;
inline constexpr int kJoystickAxes = 6;

struct JoystickCaps {
  uint32_t numAxes = 0;
  uint32_t numButtons = 0;
  uint32_t axisMin[kJoystickAxes] = {};  // x, y, z, r, u, v
  uint32_t axisMax[kJoystickAxes] = {};
  bool hasPov = false;
};

struct JoystickReading {
  uint32_t axes[kJoystickAxes] = {};  // x, y, z, r, u, v
  uint32_t buttons = 0;               // bit b: button b down
  uint32_t pov = kPovCentred;
};

// The number of joysticks attached (starts the joystick support on first use).
int joystickCount();
bool joystickCaps(int index, JoystickCaps& out);     // false when there is no such joystick
bool readJoystick(int index, JoystickReading& out);  // false when it cannot be read
// Closes the joysticks and stops the joystick support.
void closeJoysticks();

}  // namespace plat
