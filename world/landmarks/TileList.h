#pragma once
// A city tile (object class 20) standing in the world: a block of a city
// whose contents are its own object set. Its damage is its objects'; it is
// never hit itself. (A city tile inside a set is normally expanded into its
// objects when the set is read; a tile entity comes only from a set that
// keeps one.)

#include <cstdint>
#include <memory>

#include "world/damage/DamageableEntity.h"

class EntityWorld;
class LandmarkObjectSet;

class TileList : public DamageableEntity {
 public:
  static constexpr float kActivationRange = 11265.408f;  // 7 miles

  TileList(uint8_t type, uint8_t variant, uint32_t id);
  ~TileList() override;

  static void setWorld(EntityWorld* world);
  static void updateAll(bool paused, float dt);
  static void deleteAll();
  static DamageableEntity* make(uint8_t type, uint8_t variant, uint32_t id);

  bool segmentHitShape(const Point3F&, const Point3F&, float, float, int32_t) override {
    return false;
  }
  bool applyBlast(float, const Point3F&, const Projectile*) override { return false; }
  std::unique_ptr<DamageStateBlob> getDamageState() override;
  void setDamageState(const DamageStateBlob* blob) override;

  LandmarkObjectSet* objectSet() { return set_.get(); }

 private:
  LandmarkObjectSet& makeSet();
  void takeSetDamage();

  std::unique_ptr<LandmarkObjectSet> set_;
};
