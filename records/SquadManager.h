#pragma once
// A list of squadron records, with the same master-list rule as the pilots:
// only the one master list creates and deletes squadrons.

#include "records/KVSquad.h"

#include <cstdint>

namespace plat {
class File;
}

namespace KVShell {

class SquadManager {
 public:
  explicit SquadManager(uint32_t growStep);
  SquadManager();  // grow step 10
  ~SquadManager();
  SquadManager(const SquadManager&) = delete;  // two owners of one array
  SquadManager& operator=(const SquadManager&) = delete;

  bool Reset();  // the master deletes its squadrons
  bool SetMaster(bool master);
  bool IsMaster() const { return master_ != 0; }
  bool IsInitialized() const { return initialised_ != 0; }

  KVSquad* NewSquad();                // master only; not added to any list
  bool DeleteSquad(KVSquad* squad);   // master only
  uint32_t AddSquad(KVSquad* squad);  // the new index; null adds nothing and gives the capacity
  void RemoveSquad(KVSquad* squad);   // never frees
  KVSquad* GetSquad(uint32_t index) const;
  uint32_t NumSquads() const { return count_; }
  // A squadron of the type, from at most 100 random draws; null when none came up.
  KVSquad* FindRndSquad(SquadronType type) const;

  // The squadron block at the file's position: 1004, count, 140 bytes each.
  bool SaveSquads(plat::File& file) const;
  // Only the master list loads; a refused block leaves the list as it was.
  bool LoadSquads(plat::File& file);

  static constexpr uint32_t kNoSquadIndex = 0xFFFFFFFF;

 private:
  uint32_t growStep_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  KVSquad** squads_ = nullptr;
  uint8_t initialised_ = 0;
  uint8_t master_ = 0;
};

}  // namespace KVShell

namespace records {
// Squadrons created by the master list and not yet deleted.
uint32_t liveSquadCount();
}  // namespace records
