#include "world/database/WorldIterator.h"

#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"

void WorldIterator::selectClass(uint32_t objectClass) {
  classes_.set(objectClass);
  windowed_ = false;
}

void WorldIterator::setXWindow(float centreX, float halfWidth) {
  windowCentreX_ = centreX;
  windowHalfWidth_ = halfWidth;
  windowed_ = true;
}

bool WorldIterator::startNextClass() {
  for (;;) {
    currentClass_ = classes_.next();
    if (currentClass_ == FilterBitSet::kEnd) return false;
    const EntityList& list = world_->list(currentClass_);
    current_ = list.head;
    if (!current_) continue;
    if (!windowed_ || !list.sortedByX) return true;
    // Skip what lies left of the window; a class wholly left of it yields nothing.
    const float left = windowCentreX_ - windowHalfWidth_;
    const Entity* tail = list.head->prev_;
    while (current_->position_.x < left && current_ != tail) current_ = current_->next_;
    if (current_->position_.x >= left) return true;
    current_ = nullptr;
  }
}

Entity* WorldIterator::first() {
  classes_.rewind();
  current_ = nullptr;
  currentClass_ = 0;
  return next();
}

Entity* WorldIterator::next() {
  if (currentClass_ == FilterBitSet::kEnd) return nullptr;
  while (!current_) {
    if (!startNextClass()) return nullptr;
  }
  Entity* entity = current_;
  const EntityList& list = world_->list(currentClass_);
  Entity* successor = entity->next_ == list.head ? nullptr : entity->next_;
  if (successor && windowed_ && list.sortedByX &&
      successor->position_.x > windowCentreX_ + windowHalfWidth_) {
    successor = nullptr;  // the class ends after this entity
  }
  current_ = successor;
  return entity;
}
