#pragma once
// An explosion (object class 12): an animated shape with its sound, which
// may leave a smoke ball when its animation ends and lay a blast ring.

#include <memory>

#include "world/display/WorldDisplays.h"
#include "world/entity/Entity.h"

class ENExplosion : public Entity {
 public:
  // Null (nothing made) for a kind outside 0..12 or while no world is bound.
  static ENExplosion* create(int kind, const Point3F& position, const Point3F& velocityFeet);
  ~ENExplosion() override;

  bool step(float dt);  // true: finished
  void queueForRender();
  world::ShapeDisplay* getDisplay() const { return display_.get(); }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();

 private:
  ENExplosion(int kind, const Point3F& position, const Point3F& velocityFeet);

  std::unique_ptr<world::ShapeDisplay> display_;
  Point3F velocity_;  // metres per second
  static inline EntityWorld* world_ = nullptr;
};
