#pragma once
// Force feedback on SDL2's haptics: the first joystick that has it, and its
// effects (sine, constant force, spring) in SDL's units. The caller turns
// its own units into these.

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

inline constexpr uint32_t kHapticInfinity = 0xFFFFFFFFu;

struct HapticEffect {
  enum class Kind { Sine, Constant, Spring };
  Kind kind = Kind::Constant;
  uint32_t lengthMs = kHapticInfinity;
  uint16_t button = 0;      // 0: no trigger; n: the joystick's button n - 1
  uint16_t intervalMs = 0;  // between triggers
  int32_t direction = 0;    // polar, hundredths of a degree (0 north, 9000 east)
  // Sine and constant force
  int16_t level = 0;  // the constant force, -32767 to 32767
  uint16_t periodMs = 0;
  int16_t magnitude = 0;
  int16_t offset = 0;
  uint16_t phase = 0;  // hundredths of a degree
  uint16_t attackLengthMs = 0, attackLevel = 0, fadeLengthMs = 0, fadeLevel = 0;
  // Spring, per axis (x, y)
  uint16_t rightSaturation[2] = {0, 0}, leftSaturation[2] = {0, 0};
  int16_t rightCoefficient[2] = {0, 0}, leftCoefficient[2] = {0, 0};
  uint16_t deadband[2] = {0, 0};
  int16_t center[2] = {0, 0};
};

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;

  virtual std::string name() const = 0;
  virtual bool supports(HapticEffect::Kind kind) const = 0;
  // The effect's id, or -1 when the device cannot make it.
  virtual int createEffect(const HapticEffect& effect) = 0;
  virtual bool updateEffect(int id, const HapticEffect& effect) = 0;
  virtual bool runEffect(int id, uint32_t iterations) = 0;
  virtual bool stopEffect(int id) = 0;
  virtual void destroyEffect(int id) = 0;
  virtual bool isEffectPlaying(int id) = 0;
  virtual bool stopAll() = 0;
  // The actuators: paused, the device plays nothing (SDL's pause, or a gain
  // of 0 where the device has no pause).
  virtual bool setActuators(bool on) = 0;
  virtual bool actuatorsOn() const = 0;
  virtual bool setAutocenter(int percent) = 0;
};

// The first joystick with force feedback, or null when there is none.
std::unique_ptr<HapticDevice> openHapticJoystick();

}  // namespace plat
