#pragma once
// The world's step of one frame, in its fixed order, through one table of
// named slots: each class fills its slot with its class-level update when
// it comes, and an empty slot is skipped. The fixed sub-steps of the
// projectiles and the aircraft run only while the game is not paused, as
// do the landmarks' and brigades' updates; every other class is called
// with the paused flag and decides itself.

#include <cstdint>

#include "Core/code/Point.h"

enum WorldSlot : int {
  kSlotCelestial,
  kSlotMissionGen,
  kSlotProjectileSteps,  // per sub-step
  kSlotAircraftSteps,    // per sub-step
  kSlotObserver,
  kSlotAircraft,
  kSlotLandmarks,  // not while paused
  kSlotBrigades,   // not while paused
  kSlotTiles,
  kSlotCompanies,
  kSlotBuildings,
  kSlotVehicles,
  kSlotAirDefense,
  kSlotGroundForces,
  kSlotProjectiles,
  kSlotSmoke,
  kSlotFire,
  kSlotExplosions,
  kSlotDebris,
  kSlotClouds,
  kSlotEffects,
  kSlotSound,
  kWorldSlotCount
};

using WorldUpdateFn = void (*)(bool paused, float dt);

struct WorldUpdateTable {
  WorldUpdateFn slots[kWorldSlotCount] = {};
};

WorldUpdateTable& worldUpdateTable();  // the one the room runs
const char* worldSlotName(int slot);
void setWorldSlot(WorldSlot slot, WorldUpdateFn fn);  // null empties it

// One frame of the world: the game time, then every slot in order.
void runWorldUpdate(const WorldUpdateTable& table, float dt, bool paused);
