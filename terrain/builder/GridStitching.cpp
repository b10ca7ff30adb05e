// Shared grid edges and the packed sample normals.
#include <algorithm>
#include <cmath>
#include <map>

#include "shapes/UnitNormalTable.h"
#include "terrain/builder/TerrainBuilder.h"

namespace terrain {
namespace {

constexpr int kSide = kBuilderCells + 1;

size_t at(int i, int j) { return size_t(j) * kSide + size_t(i); }

Point3F samplePosition(const GridData& grid, int i, int j) {
  return Point3F(float(i * kBuilderSpacing), float(j * kBuilderSpacing),
                 float(grid.heights[at(i, j)]));
}

void copyEdge(GridData& low, const GridData& high, bool alongX) {
  for (int k = 0; k < kSide; ++k)
    low.heights[alongX ? at(kBuilderCells, k) : at(k, kBuilderCells)] =
        high.heights[alongX ? at(0, k) : at(k, 0)];
}

// The normals of every edge sample that several grids share (two along an
// edge, up to four at a corner) added, normalised and packed again into each.
void shareEdgeNormals(std::vector<BuilderGrid>& grids) {
  std::map<std::pair<int64_t, int64_t>, std::vector<uint8_t*>> shared;
  for (BuilderGrid& grid : grids)
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        if (i != 0 && j != 0 && i != kBuilderCells && j != kBuilderCells) continue;
        shared[{int64_t(grid.gx) * kBuilderCells + i, int64_t(grid.gy) * kBuilderCells + j}]
            .push_back(&grid.data.normals[at(i, j)]);
      }
  for (auto& [where, normals] : shared) {
    if (normals.size() < 2) continue;
    Point3F sum(0, 0, 0);
    for (const uint8_t* n : normals) sum += kUnitNormalTable[*n];
    float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    sum = length < 0.001f ? Point3F(0, 0, 1) : sum * (1.0f / length);
    const uint8_t packed = uint8_t(encodeUnitNormal(sum));
    for (uint8_t* n : normals) *n = packed;
  }
}

}  // namespace

void stitchGrids(std::vector<BuilderGrid>& grids, bool copyHeights) {
  if (!copyHeights) {
    shareEdgeNormals(grids);
    return;
  }
  // From the north-east down, so that a grid copies edges its neighbours
  // already took from theirs and the shared corners agree.
  std::vector<BuilderGrid*> order;
  for (BuilderGrid& grid : grids) order.push_back(&grid);
  std::stable_sort(order.begin(), order.end(), [](const BuilderGrid* a, const BuilderGrid* b) {
    return a->gx + a->gy > b->gx + b->gy;
  });
  for (BuilderGrid* a : order)
    for (const BuilderGrid& b : grids) {
      if (b.gy == a->gy && b.gx == a->gx + 1) copyEdge(a->data, b.data, true);
      if (b.gx == a->gx && b.gy == a->gy + 1) copyEdge(a->data, b.data, false);
    }
}

void computeNormals(GridData& grid) {
  grid.normals.assign(size_t(kSide) * kSide, 0);
  // Around each sample, counter-clockwise: right, up, left, down.
  static constexpr int kAround[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const Point3F a = samplePosition(grid, i, j);
      Point3F sum(0, 0, 0);
      for (int k = 0; k < 4; ++k) {
        const int bi = i + kAround[k][0], bj = j + kAround[k][1];
        const int ci = i + kAround[(k + 1) % 4][0], cj = j + kAround[(k + 1) % 4][1];
        if (bi < 0 || bj < 0 || ci < 0 || cj < 0 || bi >= kSide || bj >= kSide || ci >= kSide ||
            cj >= kSide)
          continue;
        Point3F n;
        crossProduct(samplePosition(grid, bi, bj) - a, samplePosition(grid, ci, cj) - a, n);
        sum += n;
      }
      float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
      sum = length < 0.001f ? Point3F(0, 0, 1) : sum * (1.0f / length);
      grid.normals[at(i, j)] = uint8_t(encodeUnitNormal(sum));
    }
}

}  // namespace terrain
