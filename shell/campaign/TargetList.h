#pragma once
// The theatre's landmarks as mission targets and as the planner's nodes,
// each with a threat from its type and a state kept in the target-state file.

#include <cstddef>
#include <cstdint>

namespace campaign {

class LandmarkTable;

inline constexpr uint32_t kAnyTargetType = 10;
inline constexpr uint32_t kAnySide = 4;
inline constexpr size_t kMaxNeighbours = 100;

struct Target {
  uint32_t index;  // position in the list, equal to the landmark id
  uint32_t landmark;
  uint32_t type;
  uint32_t side;
  float x, y;           // metres
  float altitude;       // metres
  float threatRadius;   // metres
  float threatCeiling;  // metres
  float threat;         // 0 for none
  // The planner's search.
  float cost;
  uint32_t visited;
  Target* predecessor;
  Target* heapSlot;
  uint16_t heapPosition;
  uint16_t neighbourCount;
  uint16_t neighbours[kMaxNeighbours];  // indices, ascending
  uint32_t candidate;                   // 1 once on a generator's candidate list
  uint32_t state;
};

// The threat value of a landmark type (0 for types without one).
float ThreatOfType(uint32_t type);
// Sets the target's threat value, radius and ceiling from its type.
void ApplyThreat(Target& target);

class TargetList {
 public:
  static constexpr uint32_t kCapacity = 200;

  void Clear() { count_ = 0; }
  Target* Add();  // null when full
  Target* First();
  Target* Next();
  Target* GetByIndex(uint32_t index);
  // The entry at the index without moving the cursor; null from Count() on.
  Target* EntryAt(uint32_t index) { return index < count_ ? &entries_[index] : nullptr; }
  Target* FindByLandmark(uint32_t landmark);
  Target* Random();  // null when empty
  Target* FindFirst(uint32_t type, uint32_t side);
  Target* FindNext();

  // Fills the list from the theatre's landmark file, loading it first when
  // it is not loaded or belongs to another theatre. With a state file name
  // the result is LoadStates's, else false.
  bool BuildFromLandmarks(LandmarkTable& landmarks, uint32_t theatre, const char* stateName);
  // The state file "CAMPAIGN\<name>" under the current folder. The name is a
  // plain file name: one with a separator or "..", or null, is refused.
  bool SaveStates(const char* name) const;
  bool LoadStates(const char* name);

  uint32_t Count() const { return count_; }
  // Changes whenever the list is filled again, so that whoever keeps data
  // per entry knows to build it anew.
  uint32_t Generation() const { return generation_; }

 private:
  bool Matches(const Target& target) const;

  Target entries_[kCapacity];
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
  uint32_t filterType_ = kAnyTargetType;
  uint32_t filterSide_ = kAnySide;
  uint32_t generation_ = 0;
};

TargetList& targetList();  // the shell's one list

}  // namespace campaign
