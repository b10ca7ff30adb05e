#include "platform/Joystick.h"

#include <SDL2/SDL.h>

#include <map>

#include "platform/JoystickVirtual.h"

namespace plat {

namespace {

constexpr int kMaxOpen = 8;

struct Joysticks {
  bool started = false;
  SDL_Joystick* open[kMaxOpen] = {};
  std::map<int, SDL_Joystick*> virtuals;  // handle -> its own reference
};

Joysticks& joysticks() {
  static Joysticks state;
  return state;
}

bool start() {
  Joysticks& j = joysticks();
  if (j.started) return true;
  // The game polls its joysticks whether or not its window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  j.started = true;
  return true;
}

// The joystick at list position `index`, opened on first use and reopened
// when the device at that position changed.
SDL_Joystick* joystickAt(int index) {
  if (!start() || index < 0 || index >= kMaxOpen || index >= SDL_NumJoysticks()) return nullptr;
  Joysticks& j = joysticks();
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  SDL_Joystick*& slot = j.open[index];
  if (slot && (!SDL_JoystickGetAttached(slot) || SDL_JoystickInstanceID(slot) != id)) {
    SDL_JoystickClose(slot);
    slot = nullptr;
  }
  if (!slot) slot = SDL_JoystickOpen(index);
  return slot;
}

uint32_t povFromHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
  }
}

}  // namespace

int joystickCount() {
  if (!start()) return 0;
  SDL_JoystickUpdate();
  const int count = SDL_NumJoysticks();
  return count < 0 ? 0 : count;
}

bool joystickCaps(int index, JoystickCaps& out) {
  SDL_Joystick* joystick = joystickAt(index);
  if (!joystick) return false;
  out = JoystickCaps{};
  const int axes = SDL_JoystickNumAxes(joystick);
  const int buttons = SDL_JoystickNumButtons(joystick);
  out.numAxes = static_cast<uint32_t>(SDL_clamp(axes, 0, kJoystickAxes));
  out.numButtons = static_cast<uint32_t>(SDL_clamp(buttons, 0, 32));
  for (int a = 0; a < kJoystickAxes; ++a) out.axisMax[a] = 65535;
  out.hasPov = SDL_JoystickNumHats(joystick) > 0;
  return true;
}

bool readJoystick(int index, JoystickReading& out) {
  SDL_Joystick* joystick = joystickAt(index);
  if (!joystick) return false;
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(joystick)) return false;
  out = JoystickReading{};
  const int axes = SDL_min(SDL_JoystickNumAxes(joystick), kJoystickAxes);
  for (int a = 0; a < axes; ++a)
    out.axes[a] = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick, a) + 32768);
  for (int a = axes; a < kJoystickAxes; ++a) out.axes[a] = 32767;
  const int buttons = SDL_min(SDL_JoystickNumButtons(joystick), 32);
  for (int b = 0; b < buttons; ++b)
    if (SDL_JoystickGetButton(joystick, b)) out.buttons |= 1u << b;
  if (SDL_JoystickNumHats(joystick) > 0) out.pov = povFromHat(SDL_JoystickGetHat(joystick, 0));
  return true;
}

void closeJoysticks() {
  Joysticks& j = joysticks();
  if (!j.started) return;
  for (SDL_Joystick*& slot : j.open) {
    if (slot) SDL_JoystickClose(slot);
    slot = nullptr;
  }
  while (!j.virtuals.empty()) detachVirtualJoystick(j.virtuals.begin()->first);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  j.started = false;
}

int attachVirtualJoystick(int axes, int buttons, int hats) {
  if (!start()) return -1;
  const int deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  if (deviceIndex < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) {
    SDL_JoystickDetachVirtual(deviceIndex);
    return -1;
  }
  const int handle = SDL_JoystickInstanceID(joystick);
  joysticks().virtuals[handle] = joystick;
  return handle;
}

namespace {
SDL_Joystick* virtualJoystick(int handle) {
  auto it = joysticks().virtuals.find(handle);
  return it == joysticks().virtuals.end() ? nullptr : it->second;
}
}  // namespace

void detachVirtualJoystick(int handle) {
  SDL_Joystick* joystick = virtualJoystick(handle);
  if (!joystick) return;
  // Detaching goes by list position, which the handle's device has now.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == handle) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_JoystickClose(joystick);
  joysticks().virtuals.erase(handle);
  SDL_JoystickUpdate();
}

bool setVirtualJoystickAxis(int handle, int axis, int16_t value) {
  SDL_Joystick* joystick = virtualJoystick(handle);
  return joystick && SDL_JoystickSetVirtualAxis(joystick, axis, value) == 0;
}

bool setVirtualJoystickButton(int handle, int button, bool down) {
  SDL_Joystick* joystick = virtualJoystick(handle);
  return joystick && SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0) == 0;
}

bool setVirtualJoystickHat(int handle, int hat, uint8_t bits) {
  SDL_Joystick* joystick = virtualJoystick(handle);
  return joystick && SDL_JoystickSetVirtualHat(joystick, hat, bits) == 0;
}

}  // namespace plat
