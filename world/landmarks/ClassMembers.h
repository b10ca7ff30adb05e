#pragma once
// The entities of one class of the world, in world order, as a list a
// class-level walk can delete from or update while the world changes.

#include <cstdint>
#include <vector>

#include "world/database/EntityWorld.h"

template <typename T>
std::vector<T*> classMembers(EntityWorld* world, uint32_t objectClass) {
  std::vector<T*> out;
  if (!world) return out;
  WorldIterator* it = world->acquireIterator();
  it->selectClass(objectClass);
  for (Entity* e = it->first(); e; e = it->next()) out.push_back(static_cast<T*>(e));
  world->releaseIterator(it);
  return out;
}
