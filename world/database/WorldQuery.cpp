#include "world/database/WorldQuery.h"

#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"

void WorldQuery::reset() {
  classes_.clear();
  types_.clear();
  sides_.clear();
  idFilter_ = false;
  id_ = 0;
  current_ = nullptr;
  currentClass_ = FilterBitSet::kEnd;
}

bool WorldQuery::accepts(const Entity& entity) const {
  if (!types_.isEmpty() && !types_.contains(entity.type_)) return false;
  if (idFilter_ && entity.id_ != id_) return false;
  return sides_.isEmpty() || sides_.contains(entity.side_);
}

bool WorldQuery::startNextClass() {
  currentClass_ = classes_.next();
  if (currentClass_ == FilterBitSet::kEnd) return false;
  current_ = world_->list(currentClass_).head;
  return true;
}

Entity* WorldQuery::first() {
  classes_.rewind();
  current_ = nullptr;
  currentClass_ = 0;
  return next();
}

Entity* WorldQuery::next() {
  if (currentClass_ == FilterBitSet::kEnd) return nullptr;
  if (!current_ && !startNextClass()) return nullptr;
  for (;;) {
    while (current_) {
      Entity* entity = current_;
      const Entity* head = world_->list(currentClass_).head;
      current_ = entity->next_ == head ? nullptr : entity->next_;
      if (accepts(*entity)) return entity;
    }
    if (!startNextClass()) return nullptr;
  }
}

Entity* WorldQuery::nextAfter(Entity* entity) {
  const uint32_t code = entity->objectClass_;
  if (code >= kObjectClassCount || !entity->isLinked()) return nullptr;
  classes_.rewind(code);
  currentClass_ = code;
  const Entity* head = world_->list(code).head;
  current_ = entity->next_ == head ? nullptr : entity->next_;
  return next();
}
