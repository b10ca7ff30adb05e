#pragma once
// A ground object that can be hit, burn and be destroyed: a damage value
// against a strength from the object type table, the projectile tests (a
// round's line against the shape, a blast against the hit box), the
// condition that follows the damage, fires and explosions, the reports of
// damage to a network game and to the mission target at the top of the
// object's chain.

#include <cstdint>
#include <memory>

#include "world/damage/DamageStateBlob.h"
#include "world/display/WorldDisplays.h"
#include "world/iads/IADSEntity.h"

class Projectile;

// What the world tells the network game of a ground object's damage.
struct TargetDamageReport {
  uint16_t shooter;  // the low 16 bits of the pilot id
  uint32_t id;
  uint8_t objectClass;
  uint8_t type;
  float fraction;
  bool destroyed;              // condition 3
  const IADSEntity* chainTop;  // the network code finds its landmark index
};
// A network flight sends them (`NetTargetDamage` in app/rooms/SimNetGame.cpp).
class TargetDamageSender {
 public:
  virtual ~TargetDamageSender() = default;
  virtual void send(const TargetDamageReport& report) = 0;
};

class DamageableEntity : public IADSEntity {
 public:
  static constexpr int32_t kNoShooter = -1;
  static constexpr int32_t kDirectDamage = 38;  // the kind of damage no round dealt
  static constexpr int32_t kIncendiaryKind = 1;
  static constexpr int32_t kNoEffectKind = 11;

  DamageableEntity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id);
  ~DamageableEntity() override;

  // Start and end in feet (world).
  virtual bool segmentHitShape(const Point3F& startFeet, const Point3F& endFeet, float dt,
                               float energy, int32_t kind);
  // Nothing calls the box test; it answers no hit.
  virtual bool segmentHitBox(const Point3F& start, const Point3F& end, const Point3F& boxMin,
                             const Point3F& boxMax, Point3F& hit, float& distance);
  // The blast position in metres (world); the projectile may be null.
  virtual bool applyBlast(float energy, const Point3F& position, const Projectile* projectile);
  virtual std::unique_ptr<DamageStateBlob> getDamageState();
  virtual void setDamageState(const DamageStateBlob* blob);
  virtual void update(float dt);
  // The hit point in metres (world), or null.
  virtual void applyDamage(float amount, const Point3F* point, int32_t kind);

  float damageFraction(bool sinceHighest = false) const;
  void setDamageFraction(float fraction, int32_t shooterPilotId);
  void destroy(int32_t shooterPilotId) { setDamageFraction(1.0f, shooterPilotId); }
  void updateCondition(bool report);
  IADSEntity* chainTop();
  float partHeight() const;  // feet
  void randomPointOnObject(Point3F& out) const;
  void refreshFeetFrame();

  // The handler of a peer's report: the fraction at byte 6, the id at 10,
  // the class at 14 and the type at 15. Refused when short, when the
  // fraction is not a number or the class is no damageable one.
  static bool receiveTargetDamage(EntityWorld* world, const uint8_t* message, size_t size,
                                  int32_t shooterPilotId);
  static void setDamageSender(TargetDamageSender* sender);  // not owned; null: none sent
  static bool isDamageableClass(uint32_t objectClass);

  float getDamage() const { return damage_; }
  float getHighestDamage() const { return highestDamage_; }
  float getStrength() const { return strength_; }
  float getFireTimer() const { return fireTimer_; }
  bool wasHit() const { return hitFlag_; }
  int32_t getLastShooter() const { return lastShooter_; }
  void setLastShooter(int32_t pilotId) { lastShooter_ = pilotId; }
  int32_t getTypeIndex() const { return typeIndex_; }
  bool isFlammable() const { return flammable_ != 0; }
  world::ShapeDisplay* getDisplay() const { return display_; }

 protected:
  void setDisplay(world::ShapeDisplay* display) { display_ = display; }
  void setMobile(bool mobile) { mobile_ = mobile; }
  void setFullRotation(bool full) { fullRotation_ = full; }
  void setBasePlane(bool basePlane) { basePlane_ = basePlane; }
  // For the classes with damage rules of their own.
  void setDamage(float damage) { damage_ = damage; }
  void setHighestDamage(float damage) { highestDamage_ = damage; }
  void setFireTimer(float seconds) { fireTimer_ = seconds; }
  void setHitFlag(bool hit) { hitFlag_ = hit; }

 private:
  Point3F toLocal(const Point3F& offset) const;
  float sideTerms(const Point3F& local, float energy, int& taken) const;
  void startFires(float fraction, float highestFraction);
  void sendDamage(float fraction);

  bool hitFlag_ = false;
  float damage_ = 0.0f;
  float highestDamage_ = 0.0f;
  float strength_ = 1.0f;
  Point3F boxMin_{0.0f, 0.0f, 0.0f};  // feet, object space
  Point3F boxMax_{0.0f, 0.0f, 0.0f};
  float fireTimer_ = 0.0f;
  bool mobile_ = false;
  bool fullRotation_ = false;
  bool basePlane_ = false;
  uint32_t flammable_ = 0;
  int32_t lastShooter_ = 0;
  world::ShapeDisplay* display_ = nullptr;
  bool frameValid_ = false;
  float headingSin_ = 0.0f;
  float headingCos_ = 1.0f;
  Point3F feet_{0.0f, 0.0f, 0.0f};
  float lastReported_ = 0.0f;
  int32_t typeIndex_ = -1;
};
