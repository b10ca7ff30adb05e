#pragma once
// The class-level walks every effect class shares: each frame an effect
// that is not paused steps and, once finished and let go by the world, is
// deleted; every other one is queued for drawing. At the end of a flight
// every effect the world lets go is deleted. An effect whose removal is
// refused (someone still holds a reference) stays for a later frame.

#include <cstdint>

#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"

namespace world {

template <typename Effect>
void updateEffectClass(EntityWorld* world, uint32_t objectClass, bool paused, float dt) {
  if (!world || world->getClassCount(objectClass) == 0) return;
  WorldIterator* it = world->acquireIterator();
  it->selectClass(objectClass);
  for (Entity* entity = it->first(); entity;) {
    Entity* following = it->next();  // taken before the entity may go
    auto* effect = static_cast<Effect*>(entity);
    if (!paused && effect->step(dt) && world->remove(effect, false)) {
      delete effect;
    } else {
      effect->queueForRender();
    }
    entity = following;
  }
  world->releaseIterator(it);
}

template <typename Effect>
void deleteEffectClass(EntityWorld* world, uint32_t objectClass) {
  if (!world || world->getClassCount(objectClass) == 0) return;
  WorldIterator* it = world->acquireIterator();
  it->selectClass(objectClass);
  for (Entity* entity = it->first(); entity;) {
    Entity* following = it->next();
    if (world->remove(entity, false)) delete static_cast<Effect*>(entity);
    entity = following;
  }
  world->releaseIterator(it);
}

// Pooled effects go before their pool does, referenced or not: their blocks
// would otherwise be freed under them.
template <typename Effect>
void forceOutEffectClass(EntityWorld* world, uint32_t objectClass) {
  if (!world) return;
  while (Entity* entity = world->getClassHead(objectClass)) {
    world->remove(entity, true);
    delete static_cast<Effect*>(entity);
  }
}

}  // namespace world
