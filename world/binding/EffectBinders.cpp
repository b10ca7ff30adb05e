#include "world/binding/EffectBinders.h"

#include "world/damage/GroundDebris.h"
#include "world/effects/ENDebris.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/ENFX.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/Fire.h"
#include "world/iads/IADSEntity.h"
#include "world/projectiles/Projectile.h"
#include "world/simroom/FlightClassSlots.h"
#include "world/simroom/WorldUpdate.h"
#include "world/structures/Brigade.h"
#include "world/structures/Building.h"
#include "world/structures/Company.h"

void bindProjectiles(EntityWorld* world) {
  Projectile::setWorld(world);
  setWorldSlot(kSlotProjectileSteps, [](bool, float dt) { Projectile::stepAll(dt); });
  setWorldSlot(kSlotProjectiles, Projectile::updateAll);
  setFlightExitSlot(kExitProjectiles, Projectile::deleteAll);
}

void bindFires(EntityWorld* world) {
  Fire::setWorld(world);
  setWorldSlot(kSlotFire, Fire::updateAll);
  setFlightExitSlot(kExitFire, Fire::deleteAll);
}

void bindSmoke(EntityWorld* world) {
  ENSmokeBall::setWorld(world);
  setWorldSlot(kSlotSmoke, ENSmokeBall::updateAll);
  setFlightExitSlot(kExitSmoke, ENSmokeBall::deleteAll);
}

void bindExplosions(EntityWorld* world) {
  ENExplosion::setWorld(world);
  setWorldSlot(kSlotExplosions, ENExplosion::updateAll);
  setFlightExitSlot(kExitExplosions, ENExplosion::deleteAll);
}

void bindDebris(EntityWorld* world) {
  ENDebris::setWorld(world);
  GroundDebris::setWorld(world);
  // The pieces of aircraft and of ground wrecks fall alike.
  setWorldSlot(kSlotDebris, [](bool paused, float dt) {
    ENDebris::updateAll(paused, dt);
    GroundDebris::updateAll(paused, dt);
  });
  setFlightExitSlot(kExitDebris, [] {
    ENDebris::deleteAll();
    GroundDebris::deleteAll();
  });
}

namespace {
EntityWorld* gBlastRingWorld = nullptr;
}

void bindBlastRings(EntityWorld* world) {
  gBlastRingWorld = world;
  ENFX::setWorld(world);
  // Each flight binds the rings to the world again as it enters.
  setFlightEnterSlot(kEnterEffectsWorld, [] { ENFX::setWorld(gBlastRingWorld); });
  setWorldSlot(kSlotEffects, ENFX::updateAll);
  setFlightExitSlot(kExitEffects, ENFX::deleteAll);
}

void bindAirDefenceChains(EntityWorld* world) { IADSEntity::setWorld(world); }

void bindBrigades(EntityWorld* world) {
  Brigade::setWorld(world);
  setWorldSlot(kSlotBrigades, Brigade::updateAll);
  setFlightEnterSlot(kEnterBrigades, Brigade::resetAll);
  setFlightExitSlot(kExitBrigades, Brigade::deleteAll);
}

void bindCompanies(EntityWorld* world) {
  Company::setWorld(world);
  setWorldSlot(kSlotCompanies, Company::updateAll);
  setFlightExitSlot(kExitCompanies, Company::deleteAll);
}

void bindBuildings(EntityWorld* world) {
  Building::setWorld(world);
  setWorldSlot(kSlotBuildings, Building::updateAll);
  setFlightExitSlot(kExitBuildings, Building::deleteAll);
}
