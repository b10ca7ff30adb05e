#include "world/structures/Brigade.h"

#include <vector>

#include "world/database/EntityWorld.h"

Brigade::Brigade(uint8_t type, uint8_t variant, uint32_t id)
    : ATOTarget(kClassBrigades, type, variant, id) {}

Brigade::~Brigade() = default;

void Brigade::setWorld(EntityWorld* world) {
  releaseWorld();
  world_ = world;
  if (!world_) return;
  query_ = new WorldQuery(world_);  // its own, not one of the world's pool
  query_->addClass(kClassBrigades);
}

void Brigade::releaseWorld() {
  delete query_;
  query_ = nullptr;
  world_ = nullptr;
}

void Brigade::updateAll(bool, float) {
  walked_ = 0;
  if (!query_) return;
  for (Entity* e = query_->first(); e; e = query_->next()) ++walked_;
}

void Brigade::resetAll() { updateAll(false, 0.0f); }

void Brigade::deleteAll() {
  if (!query_) return;
  std::vector<Entity*> found;
  for (Entity* e = query_->first(); e; e = query_->next()) found.push_back(e);
  for (Entity* e : found) delete static_cast<Brigade*>(e);
}
