#pragma once
// Everything fired or dropped (object class 11): bullets, cannon shells,
// tracers, anti-aircraft shells, rockets, bombs and a few falling objects.
// It flies under gravity and air drag in steps of at most 0.05 s, tests
// itself against aircraft and ground objects, explodes on impact, at a
// burst altitude or after a fuse, may trail smoke and carry a sound, and is
// drawn through a display object. Positions in metres, world frame, z up.

#include <cstdint>
#include <memory>

#include "world/display/WorldDisplays.h"
#include "world/entity/Entity.h"
#include "world/projectiles/ProjectileTypes.h"

class Projectile : public Entity {
 public:
  // Null (nothing made, logged for a bad kind) for a kind outside 0..37 or
  // while no world is bound. Forward is (0, 1, 0) turned by the rotation
  // (radians), or the given unit direction.
  static Projectile* fire(int32_t kind, Entity* shooter, const Point3F& position,
                          const Point3F& rotation, float speed, const Point3F& baseVelocity,
                          float mass);
  static Projectile* fireAlong(int32_t kind, Entity* shooter, const Point3F& position,
                               const Point3F& direction, float speed, const Point3F& baseVelocity,
                               float mass);
  ~Projectile() override;

  void setBurstAltitude(float feet);
  void setFuseTime(float seconds) { fuse_ = seconds; }
  void setDetonationTime(float seconds) { detonationTimer_ = seconds; }
  void setArmingTime(float seconds) { armingTime_ = seconds; }
  void setDamageScale(float scale) { damageScale_ = scale; }
  void setLifetime(float seconds) { lifetime_ = initialLifetime_ = seconds; }
  void setSound(uint32_t soundId);
  bool isAlive() const { return lifetime_ > 0.0f; }

  void advance(float seconds);        // flight steps over the time, in equal parts
  void advanceMotion(float seconds);  // the same parts, motion only
  void step(float dt);                // one flight step

  int32_t getRow() const { return row_; }
  float getMass() const { return mass_; }
  Entity* getShooter() const { return shooter_; }
  int32_t getShooterPilotId() const;  // -1 without a pilot
  float getLifetime() const { return lifetime_; }
  float getBurstAltitude() const { return burstAltitude_; }
  const Point3F& getPreviousPosition() const { return previous_; }
  bool hasGroundContact() const { return groundContact_; }
  float getLastTerrainHeight() const { return terrainHeight_; }
  bool isResolvedLocally() const;

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void stepAll(float dt);
  static void updateAll(bool paused, float dt);
  static void deleteAll();
  // The tests skip a candidate while the projectile cannot reach it; off,
  // every pair is tested every step (the reference of the benchmark).
  static void setWaitHeuristic(bool on) { useWaits_ = on; }

  static constexpr float kFarFromViewer = 5632.704f;  // 3.5 miles

 private:
  Projectile(int32_t kind, int32_t row, Entity* shooter, const Point3F& position,
             const Point3F& direction, float speed, const Point3F& baseVelocity, float mass);
  void makeDisplay(const Point3F& rotation);
  void placeDisplay();
  void move(float dt);
  void detonate(const Point3F& impact);
  void detectGround(const Point3F& oldPosition, Point3F& impact);
  bool hitAircraft(const Point3F& oldFeet, float dt);
  bool hitGroundObjects(const Point3F& oldFeet, float dt);
  void blastAircraft();
  void blastGroundObjects();
  bool isAircraftCandidate(const Entity& aircraft) const;
  bool passesFriendlyFire(const Entity& aircraft) const;
  void countShot(int counter) const;
  bool destroy();  // false: the world still holds it

  int32_t row_;
  float mass_;
  Entity* shooter_ = nullptr;
  std::unique_ptr<world::LineDisplay> line_;
  std::unique_ptr<world::ShapeDisplay> shape_;
  uint32_t voice_ = 0;
  bool spinLeft_;
  float aircraftWait_ = 0.0f;
  float groundWait_ = 0.0f;
  float lifetime_ = 1000.0f;
  float initialLifetime_ = 1000.0f;
  float burstAltitude_ = -1.0f;  // metres
  float fuse_ = -1.0f;
  float detonationTimer_ = 1001.0f;
  float armingTime_ = 0.0f;
  float damageScale_ = 1.0f;
  bool shooterIsPlayer_ = false;
  Point3F previous_;
  float smokeTimer_ = 0.0f;
  // Each projectile keeps its own view of the ground: two rounds in one
  // step never see each other's terrain.
  bool nearGround_ = false;
  bool groundContact_ = false;
  float terrainHeight_ = 0.0f;

  static inline EntityWorld* world_ = nullptr;
  static inline bool useWaits_ = true;
};
