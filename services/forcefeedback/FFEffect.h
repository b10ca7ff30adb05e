#pragma once
// One force-feedback effect of a joystick. Callers give percentages (-100 to
// 100 or 0 to 100) and whole degrees; the effect keeps them in hundredths
// (10000 = full, 36000 = a full turn) and durations in microseconds, and
// sends them to the device in its own units. Every operation on an effect
// the device could not make (or that was released) does nothing.

#include <cstdint>

#include "platform/Haptic.h"

class FFSidewinder;

inline constexpr uint32_t kFFInfinite = 0xFFFFFFFFu;  // duration
inline constexpr int32_t kFFNoTrigger = -1;           // trigger button

struct FFEnvelope {
  int32_t attackLevel = 0;  // hundredths
  uint32_t attackTime = 0;  // microseconds
  int32_t fadeLevel = 0;
  uint32_t fadeTime = 0;
};

class FFEffect {
 public:
  virtual ~FFEffect();  // released through its joystick
  FFEffect(const FFEffect&) = delete;
  FFEffect& operator=(const FFEffect&) = delete;

  virtual void SetGain(int percent);
  virtual int32_t GetGain() const;
  virtual void SetDirection(int degrees);
  virtual int32_t GetDirection() const;
  virtual void SetDuration(uint32_t d);  // units of 100 microseconds
  virtual uint32_t GetDuration() const;

  bool Start();
  void Stop();
  bool IsPlaying();

  bool hasDeviceEffect() const { return id_ >= 0; }
  FFSidewinder* joystick() const { return joystick_; }
  // What goes to the device, in its units.
  plat::HapticEffect deviceEffect() const;

 protected:
  FFEffect(FFSidewinder* joystick, uint32_t duration, int32_t direction, int32_t triggerButton);
  virtual void fillTypeSpecific(plat::HapticEffect& out) const = 0;
  void send();  // the changed parameters to the device

  uint32_t duration_;  // microseconds
  int32_t gain_ = 10000;
  int32_t direction_;  // hundredths of a degree
  int32_t triggerButton_;
  FFEnvelope envelope_;

 private:
  friend class FFSidewinder;
  bool makeOnDevice();
  FFSidewinder* joystick_;
  int id_ = -1;
};

class FFPeriodicEffect final : public FFEffect {
 public:
  FFPeriodicEffect(FFSidewinder* joystick, int type, uint32_t periodUs, int32_t direction,
                   int32_t magnitude, int32_t offset, int32_t phase, const FFEnvelope& envelope,
                   int32_t triggerButton);
  void SetGain(int percent) override;  // the magnitude
  int32_t GetGain() const override { return magnitude_; }
  void SetOffset(int percent);
  void SetPhase(int degrees);
  void SetPeriod(double microseconds);
  int32_t magnitude() const { return magnitude_; }
  int32_t offset() const { return offset_; }
  int32_t phase() const { return phase_; }
  uint32_t period() const { return period_; }

  // Microseconds of a period at a frequency, rounded (10 Hz: 100000).
  static uint32_t periodFromFrequency(double hz);

 private:
  void fillTypeSpecific(plat::HapticEffect& out) const override;
  int32_t magnitude_, offset_, phase_;
  uint32_t period_;
};

class FFConstantForceEffect final : public FFEffect {
 public:
  FFConstantForceEffect(FFSidewinder* joystick, uint32_t duration, int32_t direction,
                        int32_t magnitude, const FFEnvelope& envelope, int32_t triggerButton);
  void SetMagnitude(int percent);
  int32_t magnitude() const { return magnitude_; }

 private:
  void fillTypeSpecific(plat::HapticEffect& out) const override;
  int32_t magnitude_;
};

struct FFCondition {
  int32_t offset = 0;  // the centre, hundredths
  int32_t positiveCoefficient = 0;
  int32_t negativeCoefficient = 0;
  int32_t positiveSaturation = 10000;
  int32_t negativeSaturation = 10000;
  int32_t deadBand = 0;
};

class FFSpringEffect final : public FFEffect {
 public:
  FFSpringEffect(FFSidewinder* joystick, uint32_t duration, int32_t xCoefficient, int32_t xCentre,
                 int32_t yCoefficient, int32_t yCentre, int32_t triggerButton);
  void SetCoefficient(int axis, int percent);  // positive and negative together
  void SetCentre(int axis, int percent);
  const FFCondition& condition(int axis) const { return axes_[axis == 1 ? 1 : 0]; }

 private:
  void fillTypeSpecific(plat::HapticEffect& out) const override;
  FFCondition axes_[2];
};

// A joystick's stored effect. SDL has no stored effects, so it plays as a
// short shake of its own: a 50 Hz sine at the effect's gain, for its
// duration or, when that is infinite, for 200 ms.
class FFROMEffect final : public FFEffect {
 public:
  FFROMEffect(FFSidewinder* joystick, const char* identifier, int32_t direction, uint32_t duration,
              int32_t gain, int32_t triggerButton);

 private:
  void fillTypeSpecific(plat::HapticEffect& out) const override;
};
