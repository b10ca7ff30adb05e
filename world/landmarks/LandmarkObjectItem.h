#pragma once
// The permanent record of one object of a landmark's (company's, city
// tile's) object set: it makes the object's entity when the set shows it
// (spawn), deletes it again when it is no longer needed while keeping its
// damage (despawn), and keeps the damage and a repair schedule with the
// saved game, so an object comes and goes with the viewer's distance or the
// detail setting without losing the damage it has taken.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/damage/DamageStateBlob.h"
#include "world/landmarks/ObjectSetFile.h"

class DamageableEntity;
class IADSEntity;

// Each class of ground object registers how its objects are made.
using GroundObjectMaker = DamageableEntity* (*)(uint8_t type, uint8_t variant, uint32_t id);
void setGroundObjectMaker(uint32_t objectClass, GroundObjectMaker maker);  // null: none

class LandmarkObjectItem {
 public:
  LandmarkObjectItem(IADSEntity& owner, const ObjectSetEntry& entry);
  ~LandmarkObjectItem();  // frees an owned state; the set despawns the entity first
  LandmarkObjectItem(const LandmarkObjectItem&) = delete;
  LandmarkObjectItem& operator=(const LandmarkObjectItem&) = delete;

  void spawn();
  void despawn();           // only for a spawned item
  void despawnIfAllowed();  // not while something holds a reference on the entity
  // The state of the spawned entity (taken now, owned) or the one kept.
  const DamageStateBlob* captureState();
  // Keeps the given state (not owned) and hands it to a spawned entity.
  void setState(const DamageStateBlob* state);
  // The same with a state the item keeps and frees itself.
  void adoptState(std::unique_ptr<DamageStateBlob> state);
  void clearState();

  void save(std::vector<uint8_t>& out);
  // From `available` bytes at `in`; false (the item unchanged) when they
  // do not hold a whole item. `used` gets the bytes taken.
  bool load(const uint8_t* in, size_t available, size_t& used);

  DamageableEntity* entity() const { return spawned_; }
  const ObjectSetEntry& entry() const { return entry_; }
  float damageLevel() const { return damageLevel_; }
  uint32_t repairDate() const { return repairDate_; }
  float repairLevel() const { return repairLevel_; }
  void scheduleRepair(uint32_t date, float level) {
    repairDate_ = date;
    repairLevel_ = level;
  }
  void repair() {
    repairLevel_ = damageLevel_ = 0.0f;
    clearState();
  }

 private:
  void keepOwned(std::unique_ptr<DamageStateBlob> state);

  IADSEntity& owner_;
  DamageableEntity* spawned_ = nullptr;  // owned while spawned
  const DamageStateBlob* state_ = nullptr;
  std::unique_ptr<DamageStateBlob> owned_;
  float damageLevel_ = 0.0f;
  ObjectSetEntry entry_;
  uint32_t repairDate_ = 0;
  float repairLevel_ = 0.0f;
};
