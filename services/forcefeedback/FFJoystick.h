#pragma once
// A force-feedback joystick: sixteen effect slots, a constant force, a
// centring spring, and the actuators. FFSidewinder is the one kind, on the
// platform's force feedback (SDL haptics). It makes at most 10 effects at a
// time; released effects make room again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Haptic.h"
#include "services/forcefeedback/FFEffect.h"

class FFJoystick {
 public:
  virtual ~FFJoystick() = default;
  virtual void CreateSlotEffect(int slot, int magnitude, int direction, double frequency) = 0;
  virtual void ReleaseSlot(int slot) = 0;
  virtual void SetConstantForce(int magnitude, int direction) = 0;
  virtual bool ActuatorsOn() = 0;
  virtual bool ActuatorsOff() = 0;
  virtual void StopAll() = 0;
  virtual int IsActive() = 0;
  virtual int IsSafetySwitchOn() = 0;
  virtual void SetSpringOffset(int axis, int percent) = 0;
  virtual void SetSpringStiffness(int axis, int delta) = 0;
  virtual void ResetSpring(int axis) = 0;
  virtual int32_t GetSpringOffset(int axis) = 0;
  virtual int32_t GetSpringStiffness(int axis) = 0;

 protected:
  int32_t strength_ = 50;  // the spring's base stiffness, percent
};

class FFSidewinder final : public FFJoystick {
 public:
  static constexpr int kSlots = 16;
  static constexpr uint32_t kLiveLimit = 10;

  // Null without a force-feedback joystick. The device may be given (tests).
  static std::unique_ptr<FFSidewinder> Create();
  static std::unique_ptr<FFSidewinder> Create(std::unique_ptr<plat::HapticDevice> device);
  ~FFSidewinder() override;

  FFPeriodicEffect* CreatePeriodicEffect(int type, double frequency, int direction, int magnitude,
                                         int offset, int phase, int attackTime, int fadeTime,
                                         int fadeLevel, int32_t triggerButton);
  FFConstantForceEffect* CreateConstantForceEffect(uint32_t duration, int direction, int magnitude,
                                                   int attackLevel, int attackTime, int fadeLevel,
                                                   int fadeTime, int32_t triggerButton);
  FFROMEffect* CreateROMEffect(const char* identifier, int direction, uint32_t duration, int gain,
                               int32_t triggerButton);
  bool ReleaseEffect(FFEffect* effect);

  void CreateSlotEffect(int slot, int magnitude, int direction, double frequency) override;
  void ReleaseSlot(int slot) override;
  void SetConstantForce(int magnitude, int direction) override;
  bool ActuatorsOn() override;
  bool ActuatorsOff() override;
  void StopAll() override;
  int IsActive() override;
  int IsSafetySwitchOn() override;
  void SetSpringOffset(int axis, int percent) override;
  void SetSpringStiffness(int axis, int delta) override;
  void ResetSpring(int axis) override;
  int32_t GetSpringOffset(int axis) override;
  int32_t GetSpringStiffness(int axis) override;

  uint32_t liveEffects() const { return live_; }
  FFEffect* slot(int n) const { return n >= 0 && n < kSlots ? slots_[n] : nullptr; }
  FFSpringEffect* spring() const { return spring_; }
  plat::HapticDevice* device() const { return device_.get(); }

 private:
  friend class FFEffect;
  explicit FFSidewinder(std::unique_ptr<plat::HapticDevice> device);
  template <typename Effect>
  Effect* adopt(Effect* effect);  // counts it, or deletes it when the device refused it
  void forget(FFEffect* effect);  // an effect being deleted

  std::unique_ptr<plat::HapticDevice> device_;
  FFEffect* slots_[kSlots] = {};
  FFConstantForceEffect* constantForce_ = nullptr;
  FFSpringEffect* spring_ = nullptr;
  uint32_t live_ = 0;
  std::vector<FFEffect*> effects_;  // every effect made here and not yet deleted
};
