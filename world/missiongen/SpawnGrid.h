#pragma once
// The aerial spawner's grid: square cells of 32768 m over the terrain, each
// marked as water, as near the front (within a cell's width of the
// reference x) and as east of the reference; the kind of cell picks the
// compositions' weights, and the player's distance from a cell's centre,
// his height and the mission level make the chance of a spawn on entry.

#include <cstdint>
#include <functional>
#include <vector>

#include "Core/code/Point.h"

enum SpawnCellFlags : uint8_t {
  kCellEast = 2,
  kCellWater = 4,
  kCellFront = 8,
  kCellEntered = 16,  // added for the roll that follows entering a cell
};

class SpawnGrid {
 public:
  static constexpr int kCellShift = 15;
  static constexpr float kCellSize = 32768.0f;

  // The terrain's largest x and y; the class of the ground at a point (4: water).
  using GroundClass = std::function<int(const Point3F& at)>;
  void build(float maxX, float maxY, float referenceX, GroundClass groundClass);

  int cellsX() const { return cellsX_; }
  int cellsY() const { return cellsY_; }
  int cellCount() const { return int(flags_.size()); }
  int cellOf(float x, float y) const;  // -1 outside the grid
  Point3F centreOf(int cell) const;
  uint8_t flagsOf(int cell) const { return flags_[size_t(cell)]; }

 private:
  int cellsX_ = 0;
  int cellsY_ = 0;
  std::vector<uint8_t> flags_;
};

int spawnCellKind(uint8_t flags);  // 0 to 5
int heightBonus(float metres);
int levelBonus(int missionLevel);   // levels 0 to 4
int levelChance(int missionLevel);  // the second roll's chance
// The chance (percent, may exceed 100) of a spawn roll on entering the cell.
int cellSpawnChance(const Point3F& player, const Point3F& cellCentre, int missionLevel);

// The greatest sum of weights a draw can be made from (a draw is an int).
inline constexpr int64_t kMostDrawableWeight = INT32_MAX - 1;

// True when no weight is negative and their sum is at most kMostDrawableWeight.
bool drawableWeights(const int32_t* weights, int count);

// The first index whose running sum of the weights reaches a draw in
// [1, total]; count - 1 when every weight is 0 or they cannot be drawn from.
int weightedPick(const int32_t* weights, int count);
