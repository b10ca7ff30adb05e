#pragma once
// The tables the mission generators share: which landmark types suit a
// mission type and how often, the altitude bands, the landmark classes and
// the formation code of a flight's size.

#include <cstddef>
#include <cstdint>

namespace campaign {

inline constexpr int kNoMissionType = -1;
inline constexpr int kMissionTypes = 14;  // the generators' types 0 to 13

struct RoleRow {
  int missionType;  // -1 ends the table
  int landmarkType;
  int weight;
};

extern const RoleRow kRoleTable[];

// An index drawn with the weights' odds: r from 1 to the total less one,
// the first index whose running sum reaches r; n - 1 when none does.
int WeightedPick(const int* weights, size_t n);
// A landmark type for the mission type by the role table's weights; -1 for
// a type without rows.
int PickRole(int missionType);
// Feet from the band of the mission type and use (0 cruise, 1 target);
// 0 for a type outside 0 to 13.
int RandomAltitude(int missionType, int use);
int LandmarkClass(int landmarkType);
uint32_t FormationCode(uint32_t pilotCount);

}  // namespace campaign
