#include "platform/Haptic.h"

#include <SDL.h>

#include <cstring>

namespace plat {

namespace {

SDL_HapticEffect toSdl(const HapticEffect& e) {
  SDL_HapticEffect s;
  std::memset(&s, 0, sizeof s);
  SDL_HapticDirection direction;
  std::memset(&direction, 0, sizeof direction);
  direction.type = SDL_HAPTIC_POLAR;
  direction.dir[0] = e.direction;
  switch (e.kind) {
    case HapticEffect::Kind::Sine:
      s.type = SDL_HAPTIC_SINE;
      s.periodic.direction = direction;
      s.periodic.length = e.lengthMs;
      s.periodic.button = e.button;
      s.periodic.interval = e.intervalMs;
      s.periodic.period = e.periodMs;
      s.periodic.magnitude = e.magnitude;
      s.periodic.offset = e.offset;
      s.periodic.phase = e.phase;
      s.periodic.attack_length = e.attackLengthMs;
      s.periodic.attack_level = e.attackLevel;
      s.periodic.fade_length = e.fadeLengthMs;
      s.periodic.fade_level = e.fadeLevel;
      break;
    case HapticEffect::Kind::Constant:
      s.type = SDL_HAPTIC_CONSTANT;
      s.constant.direction = direction;
      s.constant.length = e.lengthMs;
      s.constant.button = e.button;
      s.constant.interval = e.intervalMs;
      s.constant.level = e.level;
      s.constant.attack_length = e.attackLengthMs;
      s.constant.attack_level = e.attackLevel;
      s.constant.fade_length = e.fadeLengthMs;
      s.constant.fade_level = e.fadeLevel;
      break;
    case HapticEffect::Kind::Spring:
      s.type = SDL_HAPTIC_SPRING;
      s.condition.direction = direction;
      s.condition.length = e.lengthMs;
      s.condition.button = e.button;
      s.condition.interval = e.intervalMs;
      for (int axis = 0; axis < 2; ++axis) {
        s.condition.right_sat[axis] = e.rightSaturation[axis];
        s.condition.left_sat[axis] = e.leftSaturation[axis];
        s.condition.right_coeff[axis] = e.rightCoefficient[axis];
        s.condition.left_coeff[axis] = e.leftCoefficient[axis];
        s.condition.deadband[axis] = e.deadband[axis];
        s.condition.center[axis] = e.center[axis];
      }
      break;
  }
  return s;
}

unsigned int featureOf(HapticEffect::Kind kind) {
  switch (kind) {
    case HapticEffect::Kind::Sine: return SDL_HAPTIC_SINE;
    case HapticEffect::Kind::Constant: return SDL_HAPTIC_CONSTANT;
    case HapticEffect::Kind::Spring: return SDL_HAPTIC_SPRING;
  }
  return 0;
}

class SdlHaptic final : public HapticDevice {
 public:
  explicit SdlHaptic(SDL_Haptic* haptic) : haptic_(haptic), features_(SDL_HapticQuery(haptic)) {}
  ~SdlHaptic() override {
    SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK);
  }

  std::string name() const override {
    const char* n = SDL_HapticName(SDL_HapticIndex(haptic_));
    return n ? n : "";
  }
  bool supports(HapticEffect::Kind kind) const override {
    return (features_ & featureOf(kind)) != 0;
  }
  int createEffect(const HapticEffect& effect) override {
    if (!supports(effect.kind)) return -1;
    SDL_HapticEffect s = toSdl(effect);
    return SDL_HapticNewEffect(haptic_, &s);
  }
  bool updateEffect(int id, const HapticEffect& effect) override {
    SDL_HapticEffect s = toSdl(effect);
    return SDL_HapticUpdateEffect(haptic_, id, &s) == 0;
  }
  bool runEffect(int id, uint32_t iterations) override {
    return SDL_HapticRunEffect(haptic_, id, iterations) == 0;
  }
  bool stopEffect(int id) override { return SDL_HapticStopEffect(haptic_, id) == 0; }
  void destroyEffect(int id) override { SDL_HapticDestroyEffect(haptic_, id); }
  bool isEffectPlaying(int id) override {
    return (features_ & SDL_HAPTIC_STATUS) && SDL_HapticGetEffectStatus(haptic_, id) == 1;
  }
  bool stopAll() override { return SDL_HapticStopAll(haptic_) == 0; }
  bool setActuators(bool on) override {
    bool done = false;
    if (features_ & SDL_HAPTIC_PAUSE)
      done = (on ? SDL_HapticUnpause(haptic_) : SDL_HapticPause(haptic_)) == 0;
    else if (features_ & SDL_HAPTIC_GAIN)
      done = SDL_HapticSetGain(haptic_, on ? 100 : 0) == 0;
    if (done) on_ = on;
    return done;
  }
  bool actuatorsOn() const override { return on_; }
  bool setAutocenter(int percent) override {
    return !(features_ & SDL_HAPTIC_AUTOCENTER) || SDL_HapticSetAutocenter(haptic_, percent) == 0;
  }

 private:
  SDL_Haptic* haptic_;
  unsigned int features_;
  bool on_ = true;
};

}  // namespace

std::unique_ptr<HapticDevice> openHapticJoystick() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticQuery(haptic) & (SDL_HAPTIC_CONSTANT | SDL_HAPTIC_SINE | SDL_HAPTIC_SPRING))
      return std::make_unique<SdlHaptic>(haptic);
    SDL_HapticClose(haptic);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK);
  return nullptr;
}

}  // namespace plat
