#include "services/forcefeedback/FFJoystick.h"

#include <algorithm>

std::unique_ptr<FFSidewinder> FFSidewinder::Create() { return Create(plat::openHapticJoystick()); }

std::unique_ptr<FFSidewinder> FFSidewinder::Create(std::unique_ptr<plat::HapticDevice> device) {
  if (!device) return nullptr;
  std::unique_ptr<FFSidewinder> joystick(new FFSidewinder(std::move(device)));
  joystick->device_->setAutocenter(0);  // the centring spring is ours
  int32_t stiffness = joystick->strength_ * 100;
  auto* spring =
      new FFSpringEffect(joystick.get(), kFFInfinite, stiffness, 0, stiffness, 0, kFFNoTrigger);
  if (spring->makeOnDevice()) {
    joystick->spring_ = spring;
    spring->Start();
  } else {
    delete spring;
  }
  joystick->ActuatorsOff();
  return joystick;
}

FFSidewinder::FFSidewinder(std::unique_ptr<plat::HapticDevice> device)
    : device_(std::move(device)) {}

FFSidewinder::~FFSidewinder() {
  for (int s = 0; s < kSlots; ++s) ReleaseSlot(s);
  // The joystick's own effects go while the device is still there.
  delete constantForce_;
  delete spring_;
  // Effects of callers that outlive the joystick lose their device effect.
  for (FFEffect* effect : effects_) {
    if (effect->id_ >= 0) device_->destroyEffect(effect->id_);
    effect->id_ = -1;
    effect->joystick_ = nullptr;
  }
}

template <typename Effect>
Effect* FFSidewinder::adopt(Effect* effect) {
  if (!effect->makeOnDevice()) {
    delete effect;
    return nullptr;
  }
  ++live_;
  return effect;
}

void FFSidewinder::forget(FFEffect* effect) {
  std::erase(effects_, effect);
  // An effect deleted by its caller leaves no dangling slot behind.
  for (FFEffect*& s : slots_)
    if (s == effect) s = nullptr;
  if (constantForce_ == effect) constantForce_ = nullptr;
  if (spring_ == effect) spring_ = nullptr;
}

FFPeriodicEffect* FFSidewinder::CreatePeriodicEffect(int type, double frequency, int direction,
                                                     int magnitude, int offset, int phase,
                                                     int attackTime, int fadeTime, int fadeLevel,
                                                     int32_t triggerButton) {
  if (live_ >= kLiveLimit || !device_) return nullptr;
  FFEnvelope envelope;
  envelope.attackTime = static_cast<uint32_t>(std::max(attackTime, 0)) * 100;
  envelope.fadeTime = static_cast<uint32_t>(std::max(fadeTime, 0)) * 100;
  envelope.fadeLevel = fadeLevel * 100;
  return adopt(new FFPeriodicEffect(this, type, FFPeriodicEffect::periodFromFrequency(frequency),
                                    direction * 100, magnitude * 100, offset * 100, phase * 100,
                                    envelope, triggerButton));
}

FFConstantForceEffect* FFSidewinder::CreateConstantForceEffect(uint32_t duration, int direction,
                                                               int magnitude, int attackLevel,
                                                               int attackTime, int fadeLevel,
                                                               int fadeTime,
                                                               int32_t triggerButton) {
  if (live_ >= kLiveLimit || !device_) return nullptr;
  FFEnvelope envelope{attackLevel * 100, static_cast<uint32_t>(std::max(attackTime, 0)) * 100,
                      fadeLevel * 100, static_cast<uint32_t>(std::max(fadeTime, 0)) * 100};
  return adopt(new FFConstantForceEffect(this, duration, direction * 100, magnitude * 100, envelope,
                                         triggerButton));
}

FFROMEffect* FFSidewinder::CreateROMEffect(const char* identifier, int direction, uint32_t duration,
                                           int gain, int32_t triggerButton) {
  if (live_ >= kLiveLimit || !device_) return nullptr;
  return adopt(
      new FFROMEffect(this, identifier, direction * 100, duration, gain * 100, triggerButton));
}

bool FFSidewinder::ReleaseEffect(FFEffect* effect) {
  if (!device_ || !effect || effect->joystick_ != this || effect->id_ < 0) return false;
  device_->destroyEffect(effect->id_);
  effect->id_ = -1;
  if (effect != spring_ && live_ > 0) --live_;
  return true;
}

void FFSidewinder::CreateSlotEffect(int slot, int magnitude, int direction, double frequency) {
  if (slot < 0 || slot >= kSlots || !device_) return;
  if (slots_[slot]) ReleaseSlot(slot);
  if (frequency != 0)
    slots_[slot] = CreatePeriodicEffect(1, frequency, direction, magnitude, 0, 0, 0, 0, 0, slot);
  else
    slots_[slot] = CreateConstantForceEffect(kFFInfinite, direction, magnitude, 0, 0, 0, 0, slot);
}

void FFSidewinder::ReleaseSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  FFEffect* effect = slots_[slot];
  slots_[slot] = nullptr;
  if (!effect) return;
  ReleaseEffect(effect);
  delete effect;
}

void FFSidewinder::SetConstantForce(int magnitude, int direction) {
  if (!constantForce_) {
    constantForce_ =
        CreateConstantForceEffect(kFFInfinite, direction, magnitude, 0, 0, 0, 0, kFFNoTrigger);
    if (constantForce_) constantForce_->Start();
    return;
  }
  constantForce_->SetMagnitude(magnitude);
  constantForce_->SetDirection(direction);
}

bool FFSidewinder::ActuatorsOn() { return device_ && device_->setActuators(true); }
bool FFSidewinder::ActuatorsOff() { return device_ && device_->setActuators(false); }

void FFSidewinder::StopAll() {
  if (device_) device_->stopAll();
  for (int s = 0; s < kSlots; ++s) ReleaseSlot(s);
  ResetSpring(2);
}

// An open device has power; SDL reports no safety switch.
int FFSidewinder::IsActive() { return device_ ? 1 : 0; }
int FFSidewinder::IsSafetySwitchOn() { return 0; }

void FFSidewinder::SetSpringOffset(int axis, int percent) {
  if (spring_ && (axis == 0 || axis == 1)) spring_->SetCentre(axis, percent);
}

void FFSidewinder::SetSpringStiffness(int axis, int delta) {
  if (!spring_) return;
  if (axis == 0 || axis == 1) spring_->SetCoefficient(axis, strength_ + delta);
  if (axis == 2) {
    spring_->SetCoefficient(0, strength_ + delta);
    spring_->SetCoefficient(1, strength_ + delta);
  }
}

void FFSidewinder::ResetSpring(int axis) {
  if (!spring_) return;
  for (int a = 0; a < 2; ++a) {
    if (axis != a && axis != 2) continue;
    spring_->SetCoefficient(a, strength_);
    spring_->SetCentre(a, 0);
  }
}

int32_t FFSidewinder::GetSpringOffset(int axis) {
  return spring_ && (axis == 0 || axis == 1) ? spring_->condition(axis).offset : 0;
}

int32_t FFSidewinder::GetSpringStiffness(int axis) {
  return spring_ && (axis == 0 || axis == 1) ? spring_->condition(axis).positiveCoefficient : 0;
}
