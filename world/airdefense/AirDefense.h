#pragma once
// A fixed anti-aircraft position (object class 7): an alarm post (type 4),
// which sounds while its chain is alert, or a flak gun, which fires
// time-fused shells at a computed burst altitude while its chain is alert.
// Both look for enemies near them from time to time and alarm their chain.

#include <cstdint>
#include <memory>

#include "world/airdefense/GunControl.h"
#include "world/damage/DamageableEntity.h"

class EntityWorld;

class AirDefense : public DamageableEntity {
 public:
  static constexpr uint8_t kAlarmPost = 4;

  AirDefense(uint8_t type, uint8_t variant, uint32_t id);
  ~AirDefense() override;

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  static void updateAll(bool paused, float dt);
  static void deleteAll();
  static DamageableEntity* make(uint8_t type, uint8_t variant, uint32_t id);

  void frame(bool paused, float dt);
  Entity* getTarget() const { return gun_.target(); }
  float getAlarmCheckTimer() const { return alarmCheck_; }

 private:
  void prepare();
  void think(float dt);

  bool prepared_ = false;
  float viewerDistanceSq_ = 0.0f;
  float visibleRangeSq_ = 0.0f;
  std::unique_ptr<world::ShapeDisplay> display_;
  FlakGunControl gun_;
  float alarmCheck_ = 0.0f;
  uint32_t alarmSound_ = 0;  // the alarm post's, in a team game
};
