#pragma once
// A fire the damage code lights (object class 18). It carries no display,
// so it is gone at its first unpaused update: the burning a player sees
// comes from the damage code's explosions and smoke. Fires come from a
// pool of the class.

#include <cstddef>

#include "world/entity/Entity.h"

class Fire : public Entity {
 public:
  // Null (nothing made) while no world is bound or no block can be had.
  static Fire* create(int kind, const Point3F& position, float duration, Entity* owner);
  ~Fire() override;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  bool step(float dt);  // true: finished
  void queueForRender() {}
  float getLifetime() const { return lifetime_; }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();  // the fires, then the pool
  static void releasePool();

 private:
  explicit Fire(int kind);

  float lifetime_ = -1.0f;
  uint32_t voice_ = 0;
  Entity* owner_ = nullptr;
  static inline EntityWorld* world_ = nullptr;
};
