#pragma once
// A blast ring (object class 22): a flat textured rectangle, laid on the
// ground or standing where it was made, that grows and brightens in ten
// steps of a twentieth of a second and is gone at the tenth.

#include <memory>

#include "world/display/WorldDisplays.h"
#include "world/entity/Entity.h"

class ENFX : public Entity {
 public:
  static constexpr int kBlastRing = 2;

  // Null (nothing made) while no world is bound.
  static ENFX* create(int kind, float size, const Point3F& position, Point3F rotation,
                      bool onGround);
  ~ENFX() override;

  bool step(float dt);  // true: finished
  void queueForRender();
  float getFraction() const { return fraction_; }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();

 private:
  ENFX(int kind, float size, Point3F position, Point3F rotation, bool onGround);

  std::unique_ptr<world::RectDisplay> display_;
  float timer_ = 0.0f;
  float interval_ = 0.05f;
  float increment_ = 0.1f;
  float fraction_ = 0.0f;
  float size_;
  bool onGround_;
  static inline EntityWorld* world_ = nullptr;
};
