#pragma once
// A mission target: the top of an air-defence chain (a landmark or a
// brigade), which decides from the damage of its members whether it is
// destroyed or restored. Its ranges scale with its kind.

#include <cstdint>

#include "world/iads/IADSEntity.h"

class DamageableEntity;

class ATOTarget : public IADSEntity {
 public:
  ATOTarget(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id);
  ~ATOTarget() override;

  ATOTarget* asTarget() override { return this; }

  virtual void onDestroyed(int32_t shooterPilotId);
  virtual void onHit(int32_t shooterPilotId);
  virtual void checkDestroyed(DamageableEntity* member);
  virtual void checkRestored() = 0;

  static float kindFactor(uint32_t objectClass, uint32_t type);
  float getKindFactor() const { return kindFactor_; }
  float getLongRange() const { return longRange_; }    // metres
  float getShortRange() const { return shortRange_; }  // metres
  float getReleasedFraction() const { return releasedFraction_; }
  void setReleasedFraction(float fraction) { releasedFraction_ = fraction; }

 private:
  float kindFactor_;
  float longRange_;
  float shortRange_;
  float releasedFraction_ = 0.0f;
};
