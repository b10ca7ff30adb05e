#pragma once
// A group of ground objects (object class 19) held as a landmark object
// set: it has no shape of its own and cannot be hit; its damage is the
// combined damage of its members. The object sets belong to the landmarks;
// they register the maker of a company's set here.

#include <memory>

#include "world/damage/DamageableEntity.h"

class Company;

// What a company asks of its object set.
class CompanyObjectSet {
 public:
  virtual ~CompanyObjectSet() = default;
  // Makes and drops members by their squared distance from the viewer.
  virtual void maintain(float activationRangeSq, float dt, float viewerDistanceSq) = 0;
  virtual std::unique_ptr<DamageStateBlob> damageState() = 0;  // the members' combined state
  virtual void applyDamageState(const DamageStateBlob& state) = 0;
  virtual float damageFraction() const = 0;
  virtual void release() = 0;  // the members go
};
using CompanySetMaker = std::unique_ptr<CompanyObjectSet> (*)(Company& company);

class Company : public DamageableEntity {
 public:
  static constexpr float kActivationRange = 8046.72f;  // metres, 5 miles

  Company(uint8_t type, uint8_t variant, uint32_t id);
  ~Company() override;

  static void setSetMaker(CompanySetMaker maker);

  bool segmentHitShape(const Point3F&, const Point3F&, float, float, int32_t) override {
    return false;
  }
  bool applyBlast(float, const Point3F&, const Projectile*) override { return false; }
  std::unique_ptr<DamageStateBlob> getDamageState() override;
  void setDamageState(const DamageStateBlob* blob) override;
  bool hasObjectSet() const { return set_ != nullptr; }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }
  static void updateAll(bool paused, float dt);
  static void deleteAll();

 private:
  bool makeSet();
  void takeSetDamage();
  void frame(float dt);

  std::unique_ptr<CompanyObjectSet> set_;
  static inline EntityWorld* world_ = nullptr;
};
