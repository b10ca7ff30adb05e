#pragma once
// A vehicle of a landmark's object set (object class 6), placed on the
// ground and drawn. The anti-aircraft vehicle (type 0) warns its chain of
// enemy aircraft near it and, while the chain is alert, fires burst-fused
// shells. Vehicles smoke when damaged, burn past half and explode past 0.9.

#include <cstdint>
#include <memory>

#include "world/airdefense/GunControl.h"
#include "world/damage/DamageableEntity.h"

class EntityWorld;

// The shape of a vehicle type (0 to 16), null for the others.
const char* vehicleShapeName(uint8_t type);

class Vehicle : public DamageableEntity {
 public:
  static constexpr uint8_t kAntiAircraft = 0;

  Vehicle(uint8_t type, uint8_t variant, uint32_t id);
  ~Vehicle() override;

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  static void updateAll(bool paused, float dt);
  static void releaseTargets();
  static void deleteAll();
  static DamageableEntity* make(uint8_t type, uint8_t variant, uint32_t id);

  void frame(bool paused, float dt);
  void update(float dt) override;
  void applyDamage(float amount, const Point3F* point, int32_t kind) override;

  Entity* getTarget() const { return gun_.target(); }
  const VehicleGunControl& gun() const { return gun_; }

 private:
  void prepare();
  void think(float dt);

  bool prepared_ = false;
  float viewerDistanceSq_ = 0.0f;
  float visibleRangeSq_ = 0.0f;
  Point3F groundPosition_{0.0f, 0.0f, 0.0f};
  std::unique_ptr<world::ShapeDisplay> display_;
  VehicleGunControl gun_;
  float alarmCheck_ = 0.0f;
};
