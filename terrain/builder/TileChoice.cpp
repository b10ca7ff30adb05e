// The tile of each leaf cell, by the ground classes of its four corners.
#include "Core/code/UTRandom.h"
#include "terrain/builder/TerrainBuilder.h"
#include "terrain/textures/TileOrientation.h"

namespace terrain {
namespace {

// Class letters by corner height (world units).
char classOfHeight(int height) {
  if (height < 1) return 'w';
  if (height < 50) return 's';
  if (height < 100) return 'v';
  if (height <= 500) return 's';
  return 'r';
}

// The first code under which the tile shows the classes in their quarters,
// -1 when none does.
int matchingCode(const std::string& name, const char classes[4]) {
  if (name.size() < 4) return -1;
  for (int code = 0; code < kOrientationCount; ++code) {
    bool all = true;
    for (int q = 0; q < 4 && all; ++q) all = name[size_t(kQuarterLetter[code][q])] == classes[q];
    if (all) return code;
  }
  return -1;
}

struct Candidate {
  int index;  // texture-table entry
  int code;
};

std::vector<Candidate> candidatesFor(const std::vector<std::string>& tiles, const char classes[4]) {
  std::vector<Candidate> out;
  for (size_t k = 0; k < tiles.size(); ++k) {
    int code = matchingCode(tiles[k], classes);
    if (code >= 0) out.push_back({int(k) + 1, code});
  }
  return out;
}

}  // namespace

uint32_t chooseTile(const int heights[9], const std::vector<std::string>& tiles, UTRandom& random) {
  static constexpr int kCornerOfQuarter[4] = {6, 8, 0, 2};
  char classes[4];
  for (int q = 0; q < 4; ++q) {
    classes[q] = classOfHeight(heights[kCornerOfQuarter[q]]);
    // A corner in the water makes the rock and vegetation corners before it sand.
    if (classes[q] == 'w')
      for (int earlier = 0; earlier < q; ++earlier)
        if (classes[earlier] == 'r' || classes[earlier] == 'v') classes[earlier] = 's';
  }
  std::vector<Candidate> candidates = candidatesFor(tiles, classes);
  if (candidates.empty()) {
    classes[2] = classes[3];
    candidates = candidatesFor(tiles, classes);
  }
  if (candidates.empty()) return 0;
  for (size_t k = 0; k + 1 < candidates.size(); ++k)
    if (random.next() & 1)
      return placementEntry(uint32_t(candidates[k].index), uint32_t(candidates[k].code));
  return placementEntry(uint32_t(candidates.back().index), uint32_t(candidates.back().code));
}

void buildPlacementTables(std::vector<BuilderGrid>& grids, const std::vector<std::string>& tiles,
                          UTRandom& random) {
  constexpr int kLeafLevel = 1;  // squares of 2 x 2 cells
  constexpr int kLeaves = kBuilderCells >> kLeafLevel;
  constexpr int kSide = kBuilderCells + 1;
  for (BuilderGrid& grid : grids) {
    GridData& data = grid.data;
    data.tableLevels.fill(kNoPlacementTable);
    for (auto& table : data.tables) table.clear();
    data.tableLevels[0] = kLeafLevel;
    std::vector<uint32_t>& table = data.tables[0];
    table.assign(placementTableSize(kBuilderLevel, kLeafLevel), 0);
    for (int cj = 0; cj < kLeaves; ++cj)
      for (int ci = 0; ci < kLeaves; ++ci) {
        int h[9];
        for (int p = 0; p < 9; ++p)
          h[p] = data.heights[size_t(2 * cj + p / 3) * kSide + size_t(2 * ci + p % 3)];
        table[size_t(cj) * kLeaves + size_t(ci)] = chooseTile(h, tiles, random);
      }
  }
}

}  // namespace terrain
