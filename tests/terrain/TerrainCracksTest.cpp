// The triangulation has no cracks: after every pass, leaves that share an
// edge differ by at most one level, and a leaf leaves out an edge's
// midpoint exactly where the leaf beyond that edge is larger, across grid
// edges too. Checked over random camera paths on 3 x 3 grids of random
// heights, with plenty of blocks and with pools that run out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terrain/database/TerrainDatabase.h"
#include "tests/terrain/TerrainFakes.h"

namespace {

constexpr int kGrids = 3;
constexpr int kCellsPerGrid = 64;  // leaf cells of 2 x 2 samples along a grid
constexpr int kCells = kGrids * kCellsPerGrid;

// For every leaf cell of the 3 x 3 terrain, the leaf covering it (null where
// no grid is streamed in), rebuilt from the grids' leaves alone.
struct Coverage {
  std::vector<const GridSquare*> at = std::vector<const GridSquare*>(kCells * kCells, nullptr);
  const GridSquare* cell(int c, int r) const {
    if (c < 0 || r < 0 || c >= kCells || r >= kCells) return nullptr;
    return at[size_t(r) * kCells + size_t(c)];
  }
};

Coverage cover(const TerrainDatabase& database, std::string& problem) {
  Coverage coverage;
  for (int k = 0; k < database.gridCount(); ++k) {
    const Grid& grid = *database.grid(k);
    int gc = grid.x() / 32768 * kCellsPerGrid, gr = grid.y() / 32768 * kCellsPerGrid;
    for (const GridSquare* leaf = grid.firstLeaf(); leaf; leaf = leaf->nextLeaf) {
      if (!leaf->isLeaf()) problem = "a square in the leaves has no leaf bit";
      int span = leaf->cells() / 2;
      for (int r = 0; r < span; ++r)
        for (int c = 0; c < span; ++c) {
          auto& slot = coverage.at[size_t(gr + leaf->sampleY() / 2 + r) * kCells +
                                   size_t(gc + leaf->sampleX() / 2 + c)];
          if (slot) problem = "two leaves cover one cell";
          slot = leaf;
        }
    }
    if (grid.hasCoarse())
      for (int r = 0; r < kCellsPerGrid; ++r)
        for (int c = 0; c < kCellsPerGrid; ++c)
          if (!coverage.cell(gc + c, gr + r)) problem = "a streamed grid has a hole";
  }
  return coverage;
}

std::string checkCracks(const TerrainDatabase& database) {
  std::string problem;
  Coverage coverage = cover(database, problem);
  if (!problem.empty()) return problem;
  for (int k = 0; k < database.gridCount(); ++k) {
    const Grid& grid = *database.grid(k);
    int gc = grid.x() / 32768 * kCellsPerGrid, gr = grid.y() / 32768 * kCellsPerGrid;
    for (const GridSquare* leaf = grid.firstLeaf(); leaf; leaf = leaf->nextLeaf) {
      int c0 = gc + leaf->sampleX() / 2, r0 = gr + leaf->sampleY() / 2, span = leaf->cells() / 2;
      struct SideCells {
        uint32_t flag;
        int dc, dr, c, r;  // first cell beyond the side and the step along it
      } sides[] = {{GridSquare::kOmitLower, 1, 0, c0, r0 - 1},
                   {GridSquare::kOmitUpper, 1, 0, c0, r0 + span},
                   {GridSquare::kOmitLeft, 0, 1, c0 - 1, r0},
                   {GridSquare::kOmitRight, 0, 1, c0 + span, r0}};
      for (const SideCells& side : sides) {
        bool larger = false;
        for (int t = 0; t < span; ++t) {
          const GridSquare* n = coverage.cell(side.c + side.dc * t, side.r + side.dr * t);
          if (!n) continue;
          int difference = n->sizeExponent() - leaf->sizeExponent();
          if (difference > 1 || difference < -1)
            return "leaves two levels apart at cell " + std::to_string(c0) + "," +
                   std::to_string(r0);
          larger = larger || difference > 0;
        }
        if (leaf->omits(side.flag) != larger)
          return "a midpoint flag disagrees with its neighbour at cell " + std::to_string(c0) +
                 "," + std::to_string(r0);
      }
    }
  }
  return {};
}

struct PoolCase {
  int coarse, fine;
  uint32_t seed;
};

class TerrainCracksTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(TerrainCracksTest, RandomCameraPathsLeaveNoCracks) {
  const PoolCase pools = GetParam();
  std::mt19937 random(pools.seed);
  std::vector<int16_t> relief(size_t(kGrids * 128 + 1) * (kGrids * 128 + 1));
  for (auto& h : relief) h = int16_t(random() % 3000);
  terraintest::FakeDrawing drawing;
  TerrainDatabase database(pools.coarse, pools.fine);
  database.createRenderer(kRendererKindDrawing);
  database.setDetail(5);
  terraintest::fillDatabase(database, kGrids, kGrids, 0, 0, [&](int32_t x, int32_t y) {
    return relief[size_t(y / 256) * (kGrids * 128 + 1) + size_t(x / 256)];
  });
  Point3I camera{50000, 50000, 2000};
  bool sawFineLeaf = false, sawLeftOutMidpoint = false;  // the paths reach what they test
  for (int pass = 0; pass < 120; ++pass) {
    // Mostly small moves, now and then a jump anywhere (or far off the terrain).
    if (random() % 8 == 0) {
      camera = {int32_t(random() % 400000) - 150000, int32_t(random() % 400000) - 150000,
                int32_t(random() % 6000)};
    } else {
      camera.x += int32_t(random() % 8001) - 4000;
      camera.y += int32_t(random() % 8001) - 4000;
      camera.z = std::max(0, camera.z + int32_t(random() % 801) - 400);
    }
    drawing.camera.position = camera;
    drawing.camera.detailScale = float(100 + random() % 2000);
    terraintest::FakeDrawing::now += 1 + random() % 3;
    database.update();
    std::string problem = checkCracks(database);
    ASSERT_TRUE(problem.empty()) << problem << " after pass " << pass << " with the camera at "
                                 << camera.x << "," << camera.y << "," << camera.z;
    for (int k = 0; k < database.gridCount(); ++k)
      for (const GridSquare* leaf = database.grid(k)->firstLeaf(); leaf; leaf = leaf->nextLeaf) {
        sawFineLeaf = sawFineLeaf || leaf->sizeExponent() == 1;
        sawLeftOutMidpoint = sawLeftOutMidpoint || leaf->omits(GridSquare::kOmitMask);
      }
  }
  EXPECT_TRUE(sawFineLeaf);
  EXPECT_TRUE(sawLeftOutMidpoint);
}

INSTANTIATE_TEST_SUITE_P(Pools, TerrainCracksTest,
                         ::testing::Values(PoolCase{200, 16, 1}, PoolCase{200, 16, 2},
                                           PoolCase{200, 16, 3}, PoolCase{9, 2, 4},
                                           PoolCase{9, 1, 5}, PoolCase{7, 3, 6}),
                         [](const ::testing::TestParamInfo<PoolCase>& info) {
                           return "Coarse" + std::to_string(info.param.coarse) + "Fine" +
                                  std::to_string(info.param.fine) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
