#include "world/simroom/WorldUpdate.h"

#include "world/maths/SimGlobals.h"
#include "world/maths/SimTimer.h"

namespace {

constexpr const char* kNames[kWorldSlotCount] = {
    "celestial",
    "mission generation",
    "projectile steps",
    "aircraft steps",
    "observer",
    "aircraft",
    "landmarks",
    "brigades",
    "tiles",
    "companies",
    "buildings",
    "vehicles",
    "air defence",
    "ground forces",
    "projectiles",
    "smoke",
    "fire",
    "explosions",
    "debris",
    "clouds",
    "effects",
    "sound",
};

void call(const WorldUpdateTable& table, int slot, bool paused, float dt) {
  if (table.slots[slot]) table.slots[slot](paused, dt);
}

}  // namespace

WorldUpdateTable& worldUpdateTable() {
  static WorldUpdateTable table;
  return table;
}

const char* worldSlotName(int slot) {
  return slot >= 0 && slot < kWorldSlotCount ? kNames[slot] : "";
}

void setWorldSlot(WorldSlot slot, WorldUpdateFn fn) { worldUpdateTable().slots[slot] = fn; }

void runWorldUpdate(const WorldUpdateTable& table, float dt, bool paused) {
  SimTimer::advance(dt);
  call(table, kSlotCelestial, paused, dt);
  call(table, kSlotMissionGen, paused, dt);
  if (!paused) {
    sim::beginFrameSteps(dt);
    for (float step = sim::nextSubStep(); step > 0.0f; step = sim::nextSubStep()) {
      call(table, kSlotProjectileSteps, false, step);
      call(table, kSlotAircraftSteps, false, step);
    }
  }
  call(table, kSlotObserver, paused, dt);
  call(table, kSlotAircraft, paused, dt);
  if (!paused) {
    call(table, kSlotLandmarks, false, dt);
    call(table, kSlotBrigades, false, dt);
  }
  for (int slot = kSlotTiles; slot < kWorldSlotCount; ++slot) call(table, slot, paused, dt);
}
