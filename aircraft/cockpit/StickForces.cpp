#include "aircraft/cockpit/StickForces.h"

#include "aircraft/cockpit/CockpitFeel.h"
#include "services/forcefeedback/FFFlightEffects.h"

namespace cockpit {
namespace {

// The flight's effects: the first constant force jolts, the two periodic
// ones buffet.
constexpr int kJoltEffect = 0;
constexpr int kBuffetEffects[2] = {4, 5};
constexpr int kCentringOnly = 2;
// The buffet's period is in milliseconds (15 a moment, at most 50); the
// effects take microseconds.
constexpr double kMicrosecondsPerMillisecond = 1000.0;

bool actuatorsOn = false;
bool forcesActive = false;

FFSidewinder* liveStick() { return actuatorsOn ? ffJoystick() : nullptr; }

}  // namespace

void stickActuatorsOn() {
  FFSidewinder* stick = ffJoystick();
  actuatorsOn = stick && stick->ActuatorsOn();
  forcesActive = actuatorsOn;
}

void stickActuatorsOff() {
  if (FFSidewinder* stick = ffJoystick()) stick->ActuatorsOff();
  actuatorsOn = forcesActive = false;
}

void enableStickForces() {
  FFSidewinder* stick = ffJoystick();
  if (!stick) return;
  actuatorsOn = stick->ActuatorsOn();
  forcesActive = true;
}

void disableStickForces() {
  FFSidewinder* stick = ffJoystick();
  if (!stick) return;
  forcesActive = false;
  stick->ActuatorsOff();
  actuatorsOn = stick->ActuatorsOn();
  stick->StopAll();
  stick->ResetSpring(kCentringOnly);
}

bool stickForcesActive() { return forcesActive; }

void setStickStiffness(int axis, float stiffness) {
  if (FFSidewinder* stick = liveStick()) stick->SetSpringStiffness(axis, springValue(stiffness));
}

void startBuffet(float a, float b, float period) {
  if (!liveStick()) return;
  const BuffetEffects settings = buffetEffects(a, b, period);
  const float offsets[2] = {settings.firstOffset, settings.secondOffset};
  for (int i = 0; i < 2; ++i) {
    auto* effect = dynamic_cast<FFPeriodicEffect*>(ffFlightEffect(kBuffetEffects[i]));
    if (!effect) continue;
    effect->SetPeriod(settings.period * kMicrosecondsPerMillisecond);
    effect->SetGain(int(settings.gain));
    effect->SetOffset(int(offsets[i]));
    effect->Start();
  }
}

void stopBuffet() {
  if (!liveStick()) return;
  for (int n : kBuffetEffects)
    if (FFEffect* effect = ffFlightEffect(n)) effect->Stop();
}

void stickJolt(float direction, float magnitude, float strength) {
  if (!liveStick()) return;
  FFEffect* effect = ffFlightEffect(kJoltEffect);
  if (!effect) return;
  const Jolt jolt = joltSettings(direction, magnitude, strength);
  effect->SetGain(jolt.gain);
  effect->SetDirection(int(jolt.direction));
  effect->SetDuration(uint32_t(jolt.duration));
  effect->Start();
}

}  // namespace cockpit
