#pragma once
// A light walk over whole classes of the world, optionally limited to a
// window of x (a coarse filter on the x-sorted lists: callers make their
// own exact test). Taken from the world's pool (EntityWorld::acquireIterator).

#include <cstdint>

#include "world/database/FilterBitSet.h"

class Entity;
class EntityWorld;

class WorldIterator {
 public:
  explicit WorldIterator(EntityWorld* world) : world_(world) {}

  void selectClass(uint32_t objectClass);  // also switches the window off
  void removeClass(uint32_t objectClass) { classes_.remove(objectClass); }  // 255: all
  void clearClasses() { classes_.clear(); }
  void setXWindow(float centreX, float halfWidth);  // metres

  Entity* first();
  Entity* next();

 private:
  bool startNextClass();

  FilterBitSet classes_{23};
  EntityWorld* world_;
  Entity* current_ = nullptr;
  uint32_t currentClass_ = FilterBitSet::kEnd;
  bool windowed_ = false;
  float windowCentreX_ = 0.0f;
  float windowHalfWidth_ = 0.0f;
};
