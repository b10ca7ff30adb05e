#pragma once
// How the player's inputs become control commands: the cubic axis curve,
// the throttle's dead band and floor, the throttle keys, the key ramps that
// step the surfaces (the aileron and the elevator faster the longer a key
// is held), the trims, and the speed above which the gear and the flaps
// refuse to go down.

#include <cstdint>
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

namespace controls {

constexpr float kCommandLimit = 100.0f;
constexpr float kTrimLimit = 5.0f;
constexpr float kTrimStep = 0.25f;
constexpr float kLoweringLimitMph = 180.0f;
constexpr float kThrottleFloor = 10.0f;  // a running engine idles, it is not cut
constexpr float kThrottleDeadBand = 0.1f;

// An axis position v in 0..1 as a command: -100 at 0, 0 at 0.5, +100 at 1.
float axisCommand(float v);

// The last applied position of an axis. Applies a position that differs
// from it and remembers it.
struct AxisMemory {
  float last;
  bool take(float v) {
    if (v == last) return false;
    last = v;
    return true;
  }
};

// A running engine's throttle for an axis position, when it moved past the
// dead band from the last applied one (which then becomes v).
bool throttleAxisMoves(float v, float& last);
float throttleFromAxis(float v);  // (1 - v) x 100, at least 10

enum ThrottleKey : uint32_t {
  kThrottle10 =
      io::gameEvent(act::kThrottle10Percent),  // up to kFullThrottle in steps of 10 percent
  kFullThrottle = io::gameEvent(act::kFullThrottle),
  kDecreaseThrottle = io::gameEvent(act::kDecreaseThrottle),
  kIncreaseThrottle = io::gameEvent(act::kIncreaseThrottle),
};
// The throttle fraction a key asks for, from the throttle (0..100) now.
float throttleKeyFraction(uint32_t action, float throttle);

// One surface moved by keys: the held direction and the time gathered
// towards the next step.
struct KeyRamp {
  float direction = 0.0f;
  float timer = 0.0f;
  bool accelerates = false;  // the aileron and the elevator

  void press(float towards) {
    direction = towards;
    timer = 0.0f;
  }
  // The aileron and the elevator centre on release; the rudder stays.
  void release(float& command) {
    timer = 0.0f;
    direction = 0.0f;
    if (accelerates) command = 0.0f;
  }
  // The steps due after dt: one per 0.05 s gathered, the rest dropped.
  void step(float dt, float& command);
};

float trimmed(float trim, bool up);  // one step, within -5..5

// Lowering is refused at 180 mph indicated or more; raising always goes.
bool gearRefused(float indicatedMph, bool gearCommandedUp);
bool flapsRefused(float indicatedMph, int flapDirection);  // direction 1: extending

}  // namespace controls
