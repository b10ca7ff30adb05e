#pragma once
// A filtered walk over the world: by classes, types, sides and id. Taken
// from the world's pool (EntityWorld::acquireQuery) and given back within
// one operation.

#include <cstdint>

#include "world/database/FilterBitSet.h"

class Entity;
class EntityWorld;

class WorldQuery {
 public:
  explicit WorldQuery(EntityWorld* world) : world_(world) {}

  void reset();  // every filter emptied, the id filter off
  void addClass(uint32_t objectClass) { classes_.set(objectClass); }
  void addType(uint32_t type) { types_.set(type); }  // 0..127
  void addSide(uint32_t side) { sides_.set(side); }  // 0..3
  void setId(uint32_t id) {
    id_ = id;
    idFilter_ = true;
  }

  Entity* first();
  Entity* next();
  // Goes on after `entity`; the rest of its class is walked and then the
  // same class again from its head (a single-class query wraps around).
  Entity* nextAfter(Entity* entity);

 private:
  bool accepts(const Entity& entity) const;
  bool startNextClass();

  FilterBitSet classes_{23};
  FilterBitSet types_{128};
  FilterBitSet sides_{4};
  EntityWorld* world_;
  uint32_t id_ = 0;
  bool idFilter_ = false;
  Entity* current_ = nullptr;
  uint32_t currentClass_ = FilterBitSet::kEnd;
};
