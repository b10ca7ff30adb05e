#include "services/forcefeedback/FFEffect.h"

#include <algorithm>
#include <cmath>

#include "services/forcefeedback/FFJoystick.h"

namespace {

// Hundredths of full strength (-10000 to 10000) in the device's range.
int16_t deviceLevel(int64_t hundredths) {
  return static_cast<int16_t>(std::clamp<int64_t>(hundredths, -10000, 10000) * 32767 / 10000);
}
uint16_t deviceAmount(int64_t hundredths) {
  return static_cast<uint16_t>(std::clamp<int64_t>(hundredths, 0, 10000) * 65535 / 10000);
}
uint16_t milliseconds16(uint32_t microseconds) {
  return static_cast<uint16_t>(std::min<uint32_t>(microseconds / 1000, 65535));
}

}  // namespace

FFEffect::FFEffect(FFSidewinder* joystick, uint32_t duration, int32_t direction,
                   int32_t triggerButton)
    : duration_(duration),
      direction_(direction),
      triggerButton_(triggerButton),
      joystick_(joystick) {
  if (joystick_) joystick_->effects_.push_back(this);
}

FFEffect::~FFEffect() {
  if (!joystick_) return;
  joystick_->ReleaseEffect(this);
  joystick_->forget(this);
}

plat::HapticEffect FFEffect::deviceEffect() const {
  plat::HapticEffect e;
  e.lengthMs = duration_ == kFFInfinite ? plat::kHapticInfinity : duration_ / 1000;
  e.button = triggerButton_ < 0 ? 0 : static_cast<uint16_t>(triggerButton_ + 1);
  e.direction = direction_;
  e.attackLengthMs = milliseconds16(envelope_.attackTime);
  e.attackLevel = static_cast<uint16_t>(deviceAmount(envelope_.attackLevel) / 2);
  e.fadeLengthMs = milliseconds16(envelope_.fadeTime);
  e.fadeLevel = static_cast<uint16_t>(deviceAmount(envelope_.fadeLevel) / 2);
  fillTypeSpecific(e);
  return e;
}

bool FFEffect::makeOnDevice() {
  if (!joystick_ || !joystick_->device()) return false;
  id_ = joystick_->device()->createEffect(deviceEffect());
  return id_ >= 0;
}

void FFEffect::send() {
  if (id_ >= 0) joystick_->device()->updateEffect(id_, deviceEffect());
}

bool FFEffect::Start() { return id_ >= 0 && joystick_->device()->runEffect(id_, 1); }

void FFEffect::Stop() {
  if (id_ >= 0) joystick_->device()->stopEffect(id_);
}

bool FFEffect::IsPlaying() { return id_ >= 0 && joystick_->device()->isEffectPlaying(id_); }

void FFEffect::SetGain(int percent) {
  if (id_ < 0) return;
  gain_ = std::clamp(percent * 100, 1, 10000);
  send();
}

int32_t FFEffect::GetGain() const { return id_ >= 0 ? gain_ : 0; }

void FFEffect::SetDirection(int degrees) {
  if (id_ < 0) return;
  direction_ = std::min(degrees * 100, 36000);
  send();
}

int32_t FFEffect::GetDirection() const { return id_ >= 0 ? direction_ : 0; }

void FFEffect::SetDuration(uint32_t d) {
  if (id_ < 0) return;
  duration_ =
      static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(d) * 100, kFFInfinite));
  send();
}

uint32_t FFEffect::GetDuration() const { return id_ >= 0 ? duration_ : 0; }

FFPeriodicEffect::FFPeriodicEffect(FFSidewinder* joystick, int, uint32_t periodUs,
                                   int32_t direction, int32_t magnitude, int32_t offset,
                                   int32_t phase, const FFEnvelope& envelope, int32_t triggerButton)
    : FFEffect(joystick, kFFInfinite, direction, triggerButton),
      magnitude_(magnitude),
      offset_(offset),
      phase_(phase),
      period_(periodUs) {
  envelope_ = envelope;
}

uint32_t FFPeriodicEffect::periodFromFrequency(double hz) {
  if (!(hz > 0)) return 0;
  return static_cast<uint32_t>(std::trunc(0.5 + 1000000.0 / hz));
}

void FFPeriodicEffect::SetGain(int percent) {
  if (!hasDeviceEffect()) return;
  magnitude_ = std::clamp(percent * 100, 1, 10000);
  send();
}

void FFPeriodicEffect::SetOffset(int percent) {
  if (!hasDeviceEffect()) return;
  offset_ = std::clamp(percent, -100, 100) * 100;
  send();
}

void FFPeriodicEffect::SetPhase(int degrees) {
  if (!hasDeviceEffect()) return;
  phase_ = std::clamp(degrees, 0, 359) * 100;
  send();
}

void FFPeriodicEffect::SetPeriod(double microseconds) {
  if (!hasDeviceEffect() || !(microseconds >= 0)) return;
  period_ = static_cast<uint32_t>(std::min(std::trunc(microseconds), 4294967295.0));
  send();
}

void FFPeriodicEffect::fillTypeSpecific(plat::HapticEffect& out) const {
  out.kind = plat::HapticEffect::Kind::Sine;
  out.periodMs = static_cast<uint16_t>(std::clamp<uint32_t>(period_ / 1000, 1, 65535));
  out.magnitude = deviceLevel(magnitude_);
  out.offset = deviceLevel(offset_);
  out.phase = static_cast<uint16_t>(std::clamp(phase_, 0, 35999));
}

FFConstantForceEffect::FFConstantForceEffect(FFSidewinder* joystick, uint32_t duration,
                                             int32_t direction, int32_t magnitude,
                                             const FFEnvelope& envelope, int32_t triggerButton)
    : FFEffect(joystick, duration, direction, triggerButton), magnitude_(magnitude) {
  envelope_ = envelope;
}

void FFConstantForceEffect::SetMagnitude(int percent) {
  if (!hasDeviceEffect()) return;
  magnitude_ = std::clamp(percent * 100, -10000, 10000);
  send();
}

void FFConstantForceEffect::fillTypeSpecific(plat::HapticEffect& out) const {
  out.kind = plat::HapticEffect::Kind::Constant;
  // The device has no gain of its own per effect: the gain scales the force.
  out.level = deviceLevel(static_cast<int64_t>(magnitude_) * gain_ / 10000);
}

FFSpringEffect::FFSpringEffect(FFSidewinder* joystick, uint32_t duration, int32_t xCoefficient,
                               int32_t xCentre, int32_t yCoefficient, int32_t yCentre,
                               int32_t triggerButton)
    : FFEffect(joystick, duration, 0, triggerButton) {
  axes_[0].positiveCoefficient = axes_[0].negativeCoefficient = xCoefficient;
  axes_[0].offset = xCentre;
  axes_[1].positiveCoefficient = axes_[1].negativeCoefficient = yCoefficient;
  axes_[1].offset = yCentre;
}

void FFSpringEffect::SetCoefficient(int axis, int percent) {
  if (!hasDeviceEffect() || axis < 0 || axis > 1) return;
  axes_[axis].positiveCoefficient = axes_[axis].negativeCoefficient =
      std::clamp(percent, -100, 100) * 100;
  send();
}

void FFSpringEffect::SetCentre(int axis, int percent) {
  if (!hasDeviceEffect() || axis < 0 || axis > 1) return;
  axes_[axis].offset = std::clamp(percent, -100, 100) * 100;
  send();
}

void FFSpringEffect::fillTypeSpecific(plat::HapticEffect& out) const {
  out.kind = plat::HapticEffect::Kind::Spring;
  for (int axis = 0; axis < 2; ++axis) {
    const FFCondition& c = axes_[axis];
    out.rightCoefficient[axis] = deviceLevel(c.positiveCoefficient);
    out.leftCoefficient[axis] = deviceLevel(c.negativeCoefficient);
    out.rightSaturation[axis] = deviceAmount(c.positiveSaturation);
    out.leftSaturation[axis] = deviceAmount(c.negativeSaturation);
    out.deadband[axis] = deviceAmount(c.deadBand);
    out.center[axis] = deviceLevel(c.offset);
  }
}

FFROMEffect::FFROMEffect(FFSidewinder* joystick, const char*, int32_t direction, uint32_t duration,
                         int32_t gain, int32_t triggerButton)
    : FFEffect(joystick, duration, direction, triggerButton) {
  gain_ = std::clamp(gain, 1, 10000);
}

void FFROMEffect::fillTypeSpecific(plat::HapticEffect& out) const {
  out.kind = plat::HapticEffect::Kind::Sine;
  out.lengthMs = duration_ == kFFInfinite ? 200 : duration_ / 1000;
  out.periodMs = 20;
  out.magnitude = deviceLevel(gain_);
}
