#include "shell/campaign/MissionTables.h"

#include "toolbox/random/TBRandom.h"

#include <iterator>

namespace campaign {

const RoleRow kRoleTable[] = {
    {0, 34, 80},  {0, 35, 15},  {0, 36, 5},   {5, 0, 10},   {5, 1, 5},    {5, 2, 5},
    {5, 3, 2},    {5, 9, 25},   {5, 10, 20},  {5, 11, 20},  {5, 12, 15},  {5, 13, 20},
    {5, 14, 15},  {5, 20, 5},   {5, 21, 5},   {5, 30, 20},  {5, 31, 15},  {5, 32, 20},
    {5, 33, 15},  {5, 34, 15},  {5, 35, 20},  {5, 36, 2},   {5, 37, 25},  {5, 38, 20},
    {5, 39, 25},  {5, 40, 25},  {5, 41, 25},  {5, 42, 20},  {5, 43, 5},   {5, 44, 2},
    {6, 10, 25},  {6, 12, 20},  {6, 14, 20},  {6, 31, 5},   {6, 33, 5},   {6, 34, 15},
    {6, 35, 25},  {6, 36, 1},   {6, 37, 20},  {6, 40, 25},  {6, 41, 25},  {6, 42, 25},
    {6, 43, 5},   {6, 44, 1},   {8, 42, 1},   {9, 20, 25},  {9, 21, 30},  {9, 22, 30},
    {9, 23, 35},  {9, 24, 15},  {9, 25, 20},  {9, 26, 25},  {9, 27, 10},  {9, 28, 10},
    {9, 29, 5},   {10, 20, 25}, {10, 21, 30}, {10, 22, 30}, {10, 23, 35}, {10, 24, 15},
    {10, 25, 20}, {10, 26, 25}, {10, 27, 10}, {10, 28, 10}, {10, 29, 5},  {11, 0, 15},
    {11, 7, 20},  {11, 8, 15},  {11, 9, 25},  {11, 10, 25}, {11, 11, 20}, {11, 12, 15},
    {11, 13, 20}, {11, 14, 15}, {11, 15, 5},  {11, 16, 15}, {11, 17, 15}, {11, 18, 15},
    {11, 19, 15}, {11, 39, 25}, {11, 40, 20}, {12, 27, 10}, {12, 29, 5},  {12, 43, 10},
    {12, 44, 5},  {13, 30, 15}, {13, 31, 20}, {13, 32, 20}, {13, 33, 25}, {13, 34, 20},
    {13, 35, 15}, {13, 36, 5},  {13, 37, 20}, {13, 38, 25}, {13, 41, 15}, {13, 42, 10},
    {-1, 0, 0},
};

namespace {

constexpr size_t kMaxWeights = 100;

struct Band {
  int low, high;  // feet
};
constexpr Band kBands[] = {{3000, 30000}, {3000, 5999}, {6000, 9999}, {10000, 19999}};
// Band of each mission type for its three uses.
constexpr uint8_t kBandOfUse[kMissionTypes][3] = {
    {2, 1, 2}, {2, 2, 2}, {3, 3, 3}, {3, 3, 3}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
    {3, 2, 3}, {2, 1, 2}, {2, 1, 2}, {2, 1, 2}, {2, 1, 2}, {2, 1, 2}, {2, 1, 2}};

}  // namespace

int WeightedPick(const int* weights, size_t n) {
  if (n == 0) return -1;
  if (n > kMaxWeights) n = kMaxWeights;
  int sums[kMaxWeights];
  int total = 0;
  for (size_t i = 0; i < n; ++i) sums[i] = total += weights[i];
  int r = total < 2 ? 1 : 1 + int(TBRandom::Next() % unsigned(total - 1));
  for (size_t i = 0; i < n; ++i)
    if (uint16_t(r) <= sums[i]) return int(i);
  return int(n - 1);
}

int PickRole(int missionType) {
  int weights[kMaxWeights];
  int types[kMaxWeights];
  size_t n = 0;
  for (const RoleRow* row = kRoleTable; row->missionType != -1 && n < kMaxWeights; ++row) {
    if (row->missionType != missionType) continue;
    weights[n] = row->weight;
    types[n++] = row->landmarkType;
  }
  if (n == 0) return -1;
  return types[WeightedPick(weights, n)];
}

int RandomAltitude(int missionType, int use) {
  if (missionType < 0 || missionType >= kMissionTypes || use < 0 || use > 2) return 0;
  const Band& band = kBands[kBandOfUse[missionType][use]];
  if (band.high <= band.low) return band.low;
  return band.low + int(TBRandom::Next() % unsigned(band.high - band.low));
}

int LandmarkClass(int type) {
  if (type >= 0 && type <= 29) return 6;
  if (type >= 30 && type <= 33) return 4;
  if (type >= 34 && type <= 36) return 0;
  if (type == 37 || type == 38) return 3;
  if (type >= 39 && type <= 41) return 2;
  if (type == 42) return 1;
  if (type == 43) return 5;
  if (type == 44) return 7;
  return 10;
}

uint32_t FormationCode(uint32_t pilotCount) {
  static constexpr uint8_t kCodes[17] = {0, 0, 1, 2, 3, 4, 4, 5, 5, 6, 7, 7, 7, 8, 8, 8, 8};
  return pilotCount < std::size(kCodes) ? kCodes[pilotCount] : 0;
}

}  // namespace campaign
