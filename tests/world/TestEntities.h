#pragma once
// Plain entities of any class placed at an x (metres), and the list order
// of a class, for the world's tests.

#include <vector>

#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"

struct PlacedEntity : Entity {
  PlacedEntity(uint32_t objectClass, float x, uint8_t type = 0, uint32_t id = 0)
      : Entity(objectClass, type, 0, id) {
    setPosition(Point3F(x, 0.0f, 0.0f));
  }
};

// The entities a walk returns, in order.
template <typename Walk>
std::vector<Entity*> walkAll(Walk& walk) {
  std::vector<Entity*> out;
  for (Entity* e = walk.first(); e; e = walk.next()) out.push_back(e);
  return out;
}

// The entities of one class in list order.
inline std::vector<Entity*> listOf(EntityWorld& world, uint32_t objectClass) {
  WorldIterator* it = world.acquireIterator();
  it->selectClass(objectClass);
  std::vector<Entity*> out = walkAll(*it);
  world.releaseIterator(it);
  return out;
}
