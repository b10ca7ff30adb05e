#include "services/forcefeedback/FFFlightEffects.h"

namespace {

std::function<std::unique_ptr<plat::HapticDevice>()> deviceOpener;
std::unique_ptr<FFSidewinder> joystick;
bool opened = false;  // tried once: a missing joystick is not looked for at every flight
FFEffect* effects[kFFFlightEffects] = {};

// The built-in effect the flights ask the joystick for.
constexpr const char* kBuiltInEffect = "{E84CD1A3-81FA-11D0-94AB-0080C74C7E95}";

}  // namespace

void ffSetDeviceOpener(std::function<std::unique_ptr<plat::HapticDevice>()> opener) {
  deviceOpener = std::move(opener);
  opened = false;
}

FFSidewinder* ffJoystick() { return joystick.get(); }

bool ffCreateFlightEffects() {
  if (!joystick && !opened) {
    opened = true;
    joystick = deviceOpener ? FFSidewinder::Create(deviceOpener()) : FFSidewinder::Create();
  }
  if (!joystick) return false;
  for (FFEffect* effect : effects)
    if (effect) {
      ffReleaseFlightEffects();  // the last flight's, never released
      break;
    }
  FFSidewinder& j = *joystick;
  effects[0] = j.CreateConstantForceEffect(kFFInfinite, 0, 100, 0, 0, 0, 0, kFFNoTrigger);
  effects[1] = j.CreateConstantForceEffect(kFFInfinite, 0, 100, 0, 0, 0, 0, kFFNoTrigger);
  effects[2] = j.CreateConstantForceEffect(kFFInfinite, 270, 100, 0, 0, 0, 0, kFFNoTrigger);
  effects[3] = j.CreateConstantForceEffect(kFFInfinite, 180, 100, 0, 0, 0, 0, kFFNoTrigger);
  effects[4] = j.CreatePeriodicEffect(1, 10, 270, 100, 0, 0, 0, 0, 0, kFFNoTrigger);
  effects[5] = j.CreatePeriodicEffect(1, 10, 180, 100, 0, 0, 0, 0, 0, kFFNoTrigger);
  effects[6] = j.CreateROMEffect(kBuiltInEffect, 0, kFFInfinite, 100, kFFNoTrigger);
  return true;
}

FFEffect* ffFlightEffect(int n) { return n >= 0 && n < kFFFlightEffects ? effects[n] : nullptr; }

void ffReleaseFlightEffects() {
  if (!joystick) return;
  for (int n : {1, 4, 5})
    if (effects[n]) effects[n]->Stop();
  joystick->StopAll();
  joystick->ResetSpring(2);
  joystick->ResetSpring(2);
  for (FFEffect*& effect : effects) {
    if (effect) joystick->ReleaseEffect(effect);
    delete effect;
    effect = nullptr;
  }
}

void ffShutdown() {
  ffReleaseFlightEffects();
  joystick.reset();
  opened = false;
}
