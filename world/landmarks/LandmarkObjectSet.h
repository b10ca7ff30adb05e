#pragma once
// The objects of one owner (a landmark, a company or a city tile), read
// from the owner's object set file: brought into the world by distance and
// detail setting, taken out again keeping their damage, and their combined
// damage and state for the owner, the network game and the saved game.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/damage/DamageStateBlob.h"
#include "world/landmarks/LandmarkObjectItem.h"

class DamageableEntity;
class IADSEntity;

class LandmarkObjectSet {
 public:
  // Reads the owner's file at once; a file that does not open gives an
  // empty set. Item ids come from the counter.
  LandmarkObjectSet(IADSEntity& owner, uint32_t& objectCounter);
  ~LandmarkObjectSet();  // the members go first
  LandmarkObjectSet(const LandmarkObjectSet&) = delete;
  LandmarkObjectSet& operator=(const LandmarkObjectSet&) = delete;

  // Once a frame while the owner is near or active: members are made inside
  // the range and dropped beyond 1.11 times its square, or by detail level.
  // True when any item had or got an entity.
  bool update(float rangeSq, float dt, float viewerDistanceSq);
  void spawnAll();
  void despawnAll();

  // Sum of damage over sum of strength of the members in the world (0 when
  // none is); kept as the set's fraction.
  float damageFraction();
  float lastDamageFraction() const { return damageFraction_; }
  float brigadeFraction() const { return brigadeFraction_; }

  template <typename Visit>
  void forEachMember(Visit visit) const {
    for (const auto& item : items_)
      if (DamageableEntity* e = item->entity()) visit(*e);
  }
  DamageableEntity* firstMember() const;

  // Null when the set is not loaded or no item has any state.
  std::unique_ptr<DamageStateBlob> getDamageState();
  // Refused whole (false) when the block does not fit the set's items.
  bool setDamageState(const DamageStateBlob* blob);

  void save(std::vector<uint8_t>& out);
  bool restore(const uint8_t* in, size_t available, size_t& used);
  // Between flights: schedules the buildings' repairs and carries them out.
  void advanceRepair(uint32_t today);

  size_t itemCount() const { return items_.size(); }
  LandmarkObjectItem& item(size_t i) { return *items_[i]; }
  const char* fileName() const { return fileName_; }

 private:
  void load();

  IADSEntity& owner_;
  uint32_t& objectCounter_;
  float damageFraction_ = 0.0f;
  float brigadeFraction_ = 0.0f;
  bool loaded_ = false;
  bool spawned_ = false;
  char fileName_[16] = {};
  std::vector<std::unique_ptr<LandmarkObjectItem>> items_;
};
