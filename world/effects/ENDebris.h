#pragma once
// A piece broken off a shape (object class 10): it falls, tumbles, lands
// and comes to rest, and is gone once at rest or after 50 s. While 200 or
// more pieces exist none is drawn. Pieces come from a pool of the class.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "world/display/WorldDisplays.h"
#include "world/entity/Entity.h"
#include "world/maths/FallingBody.h"

class ENDebris : public Entity {
 public:
  static constexpr float kMaxAge = 50.0f;
  static constexpr uint32_t kDrawLimit = 200;

  // Takes the piece; null (nothing made, the piece dropped) while no world
  // is bound or no block can be had.
  static ENDebris* create(std::unique_ptr<world::ShapeDisplay> piece, const Point3F& position,
                          const Point3F& rotation, const Point3F& angularVelocity,
                          const Point3F& velocity);
  ~ENDebris() override;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  bool step(float dt);  // true: finished
  void queueForRender();
  const FallingBody& getBody() const { return body_; }
  float getAge() const { return age_; }

  static uint32_t liveCount() { return liveCount_; }
  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();  // the pieces, then the pool

 private:
  ENDebris(std::unique_ptr<world::ShapeDisplay> piece, const Point3F& position,
           const Point3F& rotation, const Point3F& angularVelocity, const Point3F& velocity);
  static void releasePool();

  FallingBody body_{};
  std::unique_ptr<world::ShapeDisplay> display_;
  float age_ = 0.0f;
  static inline EntityWorld* world_ = nullptr;
  static inline uint32_t liveCount_ = 0;
};
