#pragma once
// A single damageable structure (object class 9), drawn with a shape chosen
// by its type. Within the viewer's range it is updated every frame and a
// hit raises its chain's alert; out of range it is neither updated nor
// drawn.

#include <memory>

#include "world/damage/DamageableEntity.h"
#include "world/maths/SimTimer.h"

class Building : public DamageableEntity {
 public:
  static constexpr int kShapeTypes = 60;

  Building(uint8_t type, uint8_t variant, uint32_t id);
  ~Building() override;

  static const char* shapeName(uint32_t type);                 // null above type 59
  float getViewerDistance() const { return viewerDistance_; }  // squared
  float getVisibleRange() const { return visibleRange_; }      // squared

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();

 private:
  void frame(bool paused, float dt);

  SimTimer updateTimer_{0.0f};
  float viewerDistance_ = 0.0f;
  float visibleRange_ = 0.0f;
  bool prepared_ = false;
  std::unique_ptr<world::ShapeDisplay> shape_;
  static inline EntityWorld* world_ = nullptr;
};
