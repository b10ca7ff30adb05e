#include "world/missiongen/SpawnGrid.h"

#include <cmath>

#include "world/maths/SimRandom.h"

namespace {

constexpr int kWaterClass = 4;
constexpr int kLevels = 5;

int clampLevel(int level) { return level < 0 ? 0 : level >= kLevels ? kLevels - 1 : level; }

}  // namespace

void SpawnGrid::build(float maxX, float maxY, float referenceX, GroundClass groundClass) {
  cellsX_ = int32_t(maxX) / int32_t(kCellSize) + 1;
  cellsY_ = int32_t(maxY) / int32_t(kCellSize) + 1;
  flags_.assign(size_t(cellsX_) * size_t(cellsY_), 0);
  for (int i = 0; i < cellCount(); ++i) {
    const Point3F c = centreOf(i);
    uint8_t f = 0;
    if (groundClass && groundClass(c) == kWaterClass) f |= kCellWater;
    if (c.x >= referenceX - kCellSize && c.x <= referenceX + kCellSize) f |= kCellFront;
    if (c.x >= referenceX) f |= kCellEast;
    flags_[size_t(i)] = f;
  }
}

// The grid does not clip x: a point east of the last column falls into the
// next row, as the cells have always been numbered.
int SpawnGrid::cellOf(float x, float y) const {
  const int64_t index =
      int64_t(int32_t(y) >> kCellShift) * cellsX_ + int64_t(int32_t(x) >> kCellShift);
  return index >= 0 && index < cellCount() ? int(index) : -1;
}

Point3F SpawnGrid::centreOf(int cell) const {
  return {float((cell % cellsX_) * 32768 + 16384), float((cell / cellsX_) * 32768 + 16384), 0.0f};
}

int spawnCellKind(uint8_t flags) {
  if (!(flags & kCellEast)) return flags & kCellFront ? 2 : flags & kCellWater ? 0 : 1;
  return flags & kCellFront ? 5 : flags & kCellWater ? 3 : 4;
}

int heightBonus(float metres) {
  if (metres < 1000.0f) return -15;
  if (metres < 3000.0f) return -10;
  if (metres < 5000.0f) return -5;
  if (metres < 7000.0f) return 0;
  if (metres < 9000.0f) return 5;
  return 10;
}

int levelBonus(int missionLevel) {
  static constexpr int kBonus[kLevels] = {10, 5, 0, -5, -10};
  return kBonus[clampLevel(missionLevel)];
}

int levelChance(int missionLevel) {
  static constexpr int kChance[kLevels] = {50, 40, 30, 20, 10};
  return kChance[clampLevel(missionLevel)];
}

int cellSpawnChance(const Point3F& player, const Point3F& cellCentre, int missionLevel) {
  const Point3F d = player - cellCentre;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 100 - int(distance * 100.0f / 65536.0f) + heightBonus(player.z) + levelBonus(missionLevel);
}

bool drawableWeights(const int32_t* weights, int count) {
  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (weights[i] < 0) return false;
    total += weights[i];
  }
  return total <= kMostDrawableWeight;
}

int weightedPick(const int32_t* weights, int count) {
  if (!drawableWeights(weights, count)) return count - 1;
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += weights[i];
  if (total <= 0) return count - 1;
  const int r = SimRandom::getInt(1, int(total));
  int64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += weights[i];
    if (sum >= r) return i;
  }
  return count - 1;
}
