#pragma once
// Burning pieces of a wreck (object class 21): a building or vehicle that is
// destroyed throws a few up and about it. Each falls and tumbles to rest on
// the ground, where it burns and smokes, and is gone some time after; its
// display plays the cycle shape of wrecks. Without a display a piece still
// falls and rests (the headless game keeps the world's motion).

#include <cstdint>
#include <memory>

#include "world/damage/DamageableEntity.h"
#include "world/maths/FallingBody.h"

class GroundDebris : public DamageableEntity {
 public:
  static constexpr int kPiecesPerWreck = 4;
  static constexpr float kMaxAge = 40.0f;        // seconds from the throw
  static constexpr float kSmokeSeconds = 20.0f;  // the smoke of a piece at rest
  static constexpr char kShapeName[] = "bomb1.qzs";

  // The pieces a destroyed object throws from its position: how many were made.
  static int throwFrom(const Entity& wreck);
  // One piece at a position (metres), thrown with a velocity (metres per
  // second) and a tumble (radians per second); null while no world is bound.
  static GroundDebris* create(const Point3F& position, const Point3F& velocity,
                              const Point3F& angularVelocity);
  ~GroundDebris() override;

  bool step(float dt);  // true: finished
  void queueForRender();
  const FallingBody& getBody() const { return body_; }
  float getAge() const { return age_; }
  bool isBurning() const { return burning_; }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();

 private:
  GroundDebris(const Point3F& position, const Point3F& velocity, const Point3F& angularVelocity);

  FallingBody body_{};
  std::unique_ptr<world::ShapeDisplay> display_;
  float age_ = 0.0f;
  bool burning_ = false;
  static inline EntityWorld* world_ = nullptr;
};
