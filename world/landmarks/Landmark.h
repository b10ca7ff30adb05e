#pragma once
// A named place of the theatre that can be a mission target (object class
// 2): an aerodrome, a city, a supply dump, a railyard, a bridge, a factory.
// It has no shape of its own: what stands there is its object set, which
// comes into the world when the viewer comes within the type's range. The
// landmark is destroyed once its objects' combined damage reaches its
// type's threshold at the game's difficulty.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/damage/ATOTarget.h"
#include "world/landmarks/LandmarkFile.h"

class EntityWorld;
class LandmarkObjectSet;

class Landmark : public ATOTarget {
 public:
  explicit Landmark(const LandmarkRecord& record);
  ~Landmark() override;

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  // Reads the theatre's landmarks, the old ones deleted first; the
  // validity check (the network game's target list) may skip records, and
  // a skipped record still takes its file index. False without a file.
  static bool loadAll(const char* fileName);
  using RecordCheck = bool (*)(uint32_t fileIndex);
  static void setRecordCheck(RecordCheck check);  // null: every record
  static void updateAll(bool paused, float dt);
  static void releaseAll();  // every set's members out, their damage kept
  static void deleteAll();
  static std::vector<Landmark*> all();  // in world order
  // The damage of every landmark whose set was made, for the saved game.
  static void saveAll(std::vector<uint8_t>& out);
  // Stops (false) at a record that is cut short or names no landmark: the
  // rest cannot be read without that landmark's set.
  static bool restoreAll(const uint8_t* in, size_t size);
  // The id the next object set item takes.
  static uint32_t& objectCounter();

  void update(float dt);
  void release();
  void advanceRepair(uint32_t today);

  const char* getName() const { return name_; }
  uint32_t getFileIndex() const { return fileIndex_; }
  bool isActive() const { return active_; }
  float getActivationRangeSq() const { return activationRangeSq_; }
  LandmarkObjectSet* objectSet() { return set_.get(); }
  LandmarkObjectSet& makeObjectSet();

  void onDestroyed(int32_t shooterPilotId) override;
  void onHit(int32_t shooterPilotId) override;
  void checkDestroyed(DamageableEntity* member) override;
  void checkRestored() override;

 private:
  float threshold() const;

  std::unique_ptr<LandmarkObjectSet> set_;
  bool active_ = false;
  float activationRangeSq_;
  uint32_t fileIndex_;
  char name_[kLandmarkNameSize + 1];
  uint32_t repairTime_ = 0;
  float repairFraction_ = 0.0f;
};
