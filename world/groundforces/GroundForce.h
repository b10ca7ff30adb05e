#pragma once
// A ground force of a landmark's object set (object class 8): a target
// only, with no display and no behaviour of its own a frame. The
// anti-aircraft positions (types 7 and 8) take damage by their own rules:
// bullets scratch them, bombs and rockets tell, and one that is not burning
// is not damaged beyond half.

#include <cstdint>

#include "world/damage/DamageableEntity.h"

class EntityWorld;

// The factor on a round's damage to an anti-aircraft ground force, and
// whether the hit starts a fire.
struct GroundForceHit {
  float factor;
  bool fire;
};
GroundForceHit groundForceHitOf(int32_t kind);

class GroundForce : public DamageableEntity {
 public:
  GroundForce(uint8_t type, uint8_t variant, uint32_t id);
  ~GroundForce() override;

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  static void updateAll(bool paused, float dt);  // ground forces are not updated
  static void releaseTargets();
  static void deleteAll();
  static DamageableEntity* make(uint8_t type, uint8_t variant, uint32_t id);

  void applyDamage(float amount, const Point3F* point, int32_t kind) override;

 private:
  bool hasGun_;
};
