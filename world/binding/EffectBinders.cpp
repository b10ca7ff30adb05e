#include "world/binding/EffectBinders.h"

#include "world/effects/ENDebris.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/ENFX.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/Fire.h"
#include "world/iads/IADSEntity.h"
#include "world/projectiles/Projectile.h"
#include "world/simroom/WorldUpdate.h"

void bindProjectiles(EntityWorld* world) {
  Projectile::setWorld(world);
  setWorldSlot(kSlotProjectileSteps, [](bool, float dt) { Projectile::stepAll(dt); });
  setWorldSlot(kSlotProjectiles, Projectile::updateAll);
}

void bindFires(EntityWorld* world) {
  Fire::setWorld(world);
  setWorldSlot(kSlotFire, Fire::updateAll);
}

void bindSmoke(EntityWorld* world) {
  ENSmokeBall::setWorld(world);
  setWorldSlot(kSlotSmoke, ENSmokeBall::updateAll);
}

void bindExplosions(EntityWorld* world) {
  ENExplosion::setWorld(world);
  setWorldSlot(kSlotExplosions, ENExplosion::updateAll);
}

void bindDebris(EntityWorld* world) {
  ENDebris::setWorld(world);
  setWorldSlot(kSlotDebris, ENDebris::updateAll);
}

void bindBlastRings(EntityWorld* world) {
  ENFX::setWorld(world);
  setWorldSlot(kSlotEffects, ENFX::updateAll);
}

void bindAirDefenceChains(EntityWorld* world) { IADSEntity::setWorld(world); }
