#pragma once
// A list of pilot records. Of all pilot managers in the process at most one is
// the master list: it alone creates and deletes pilots; every other list only
// refers to pilots the master owns, and its Reset merely forgets them.

#include "records/Pilot.h"

#include <cstdint>

namespace plat {
class File;
}

namespace KVShell {

inline constexpr uint32_t kRecordBlockVersion = 1004;

class PilotManager {
 public:
  PilotManager(uint32_t version, uint32_t growStep);
  PilotManager();  // version 1004, grow step 5
  ~PilotManager();
  PilotManager(const PilotManager&) = delete;  // two owners of one array
  PilotManager& operator=(const PilotManager&) = delete;

  bool Reset();  // the master deletes its pilots
  bool SetMasterList(bool master);
  bool IsMasterList() const { return master_ != 0; }

  Pilot* NewPilot(const char* name);  // master only; not added to any list
  bool DeletePilot(Pilot* pilot);     // master only; not removed from lists
  uint32_t AddPilot(Pilot* pilot);    // the new index; kNoPilotIndex when out of memory
  void RemovePilot(Pilot* pilot);     // never frees

  Pilot* GetPilot(uint32_t index) const;
  Pilot* GetPlayerPilot() const;
  bool SetCurrentPilot(uint32_t index);
  Pilot* GetCurrentPilot() const { return GetPilot(currentIndex_); }
  uint32_t GetCurrentPilotID() const { return currentIndex_; }
  uint32_t NumPilots() const { return count_; }
  uint32_t GrowStep() const { return growStep_; }
  uint32_t Version() const { return version_; }

  Pilot* FindPilot(uint32_t id) const;
  Pilot* FindPilotByGuid(uint32_t guid) const;  // multiplayer records only
  Pilot* GetPlayerWithLowestID() const;
  bool Contains(const Pilot* pilot) const;

  // The pilot block at the file's position: version, count, grow step, current
  // index, then 120 bytes per pilot.
  bool SavePilots(plat::File& file) const;
  // Only the master list loads. The whole block is read and checked before the
  // list changes, so a refused block leaves the list as it was.
  bool LoadPilots(plat::File& file);

  // Exchange sorts; equal keys keep their places.
  void SortByKills();          // most first
  void SortByID();             // highest first
  void SortByFighterSkills();  // best first
  void SortByBombingSkills();  // best first
  void SortByAdjustedKills();  // most first; network games only

  static constexpr uint32_t kNoPilotIndex = 0xFFFFFFFF;

 private:
  template <typename Before>
  void exchangeSort(Before before);

  uint32_t growStep_;
  uint32_t version_;
  uint32_t currentIndex_ = 0;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  Pilot** pilots_ = nullptr;
  uint8_t master_ = 0;
};

}  // namespace KVShell

// The pilots taking part in the current flight; never the master list.
extern KVShell::PilotManager gamePilotList;

namespace records {
// Pilots created by the master list and not yet deleted.
uint32_t livePilotCount();
}  // namespace records
