#pragma once
// The 47 flyable aircraft types and three sets of them: the available set, a
// working copy narrowed for a network game's team, and the historical set of
// a date. A type may be chosen when its bit is in all three.

#include "records/FlyablePlane.h"

#include <cstdint>

enum TeamType : uint32_t { TeamAxis = 0, TeamAllied = 1, TeamAny = 2, TeamNone = 3 };

// The sets are two words each: bit (t mod 32) of word (t / 32) stands for type t.
class FlyablePlaneList {
 public:
  FlyablePlaneList();  // not initialised, nothing available, everything historical
  ~FlyablePlaneList();
  FlyablePlaneList(const FlyablePlaneList&) = delete;  // the planes have one owner
  FlyablePlaneList& operator=(const FlyablePlaneList&) = delete;

  void Init();  // builds the 47 planes, once
  bool IsInitialised() const { return initialised_ != 0; }
  FlyablePlane* operator[](int type) const;  // null outside 0 to 46 and before Init

  void MakePlaneAvailable(AircraftType type);
  int IsPlaneAvailable(AircraftType type) const;
  uint32_t* SetAvailablePlanes(const uint32_t* words);  // two words
  uint32_t* ResetAvailablePlanes();
  uint32_t* ExtractAvailablePlanes() { return available_; }
  uint32_t* ExtractWorkingPlanes() { return working_; }
  uint32_t* ExtractHistoricalSubset() { return historical_; }
  void SetHistoricalSubset();  // every type historical
  uint32_t* SetHistoricalSubset(const UTDate& date);
  // Narrows the working set for a team from the game's pilot list and the
  // player limit of the ground rules.
  void SetAvailableSubset(TeamType team);

 private:
  FlyablePlane* planes_[kFlyableTypeCount];
  uint32_t initialised_;
  uint32_t available_[2];
  uint32_t working_[2];
  uint32_t historical_[2];
};

// The types team 0 and team 1 may fly.
inline constexpr uint32_t kTeamAxisMask[2] = {0x0007FFFF, 0x00000000};
inline constexpr uint32_t kTeamAlliedMask[2] = {0xFFF80000, 0x000007FF};
