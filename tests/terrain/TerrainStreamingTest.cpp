// Lending square blocks to grids by distance, least recently wanted first,
// and what a grid keeps when it gives its blocks up.
#include <gtest/gtest.h>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TerrainFileFormat.h"
#include "tests/support/TempFolder.h"
#include "tests/terrain/TerrainFakes.h"

namespace {

using terraintest::FakeDrawing;
using terraintest::FakeGridRender;

int16_t hills(int32_t x, int32_t y) { return int16_t((x * 7 + y * 13) % 1500 + (x ^ y) % 97); }

// The camera `distance` west of the centre of the grid at (gx, gy).
Point3I westOf(int32_t gx, int32_t gy, int32_t distance) {
  return {gx + 16384 - distance, gy + 16384, 2000};
}

TEST(TerrainStreaming, CoarseAndFineRangesEndExactlyAtTheirDistances) {
  struct Case {
    int32_t distance;
    bool coarse, fine;
  };
  for (Case c : {Case{199999, true, false}, Case{200000, false, false}, Case{60000, true, false},
                 Case{59999, true, true}}) {
    FakeDrawing drawing;
    TerrainDatabase database;
    database.createRenderer(kRendererKindDrawing);
    terraintest::fillDatabase(database, 1, 1, 0, 0, hills);
    drawing.camera.position = westOf(0, 0, c.distance);
    database.update();
    EXPECT_EQ(database.grid(0)->hasCoarse(), c.coarse) << c.distance;
    EXPECT_EQ(database.grid(0)->hasFine(), c.fine) << c.distance;
  }
}

TEST(TerrainStreaming, WithoutARendererNothingStreamsOrDraws) {
  TerrainDatabase database;
  terraintest::fillDatabase(database, 2, 1, 0, 0, hills);
  EXPECT_EQ(database.update(), 0);
  EXPECT_FALSE(database.grid(0)->hasCoarse());
}

TEST(TerrainStreaming, AFullPoolLendsTheLeastRecentlyWantedBlockOnlyInALaterTick) {
  FakeDrawing drawing;
  TerrainDatabase database(2, 1);
  database.createRenderer(kRendererKindDrawing);
  // Three grids in a row; the camera sees all three within the coarse range.
  terraintest::fillDatabase(database, 3, 1, 0, 0, hills);
  auto gridAt = [&](int32_t x) { return database.findGrid(x, 100); };
  drawing.camera.position = {-100000, 16384, 2000};
  FakeDrawing::now = 1000;
  database.update();
  // Farthest first: the two far grids took the blocks; the near one found none free.
  EXPECT_TRUE(gridAt(65536)->hasCoarse());
  EXPECT_TRUE(gridAt(32768)->hasCoarse());
  EXPECT_FALSE(gridAt(0)->hasCoarse());
  database.update();  // the same tick: every holder was wanted now
  EXPECT_FALSE(gridAt(0)->hasCoarse());
  // The far grid drops out of range; a tick later its block goes to the nearest.
  drawing.camera.position = {-130000, 16384, 2000};
  FakeDrawing::now = 1001;
  database.update();
  EXPECT_FALSE(gridAt(65536)->hasCoarse());
  EXPECT_TRUE(gridAt(0)->hasCoarse());
  EXPECT_EQ(gridAt(65536)->leafCount(), 0);
}

TEST(TerrainStreaming, TheOldestStampIsFoundAcrossAWrapOfTheTick) {
  FakeDrawing drawing;
  TerrainDatabase database(1, 1);
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 2, 1, 0, 0, hills);
  drawing.camera.position = westOf(0, 0, 190000);  // the east grid out of range
  FakeDrawing::now = 0xFFFFFFF0u;
  database.update();
  Grid* west = database.findGrid(0, 0);
  Grid* east = database.findGrid(32768, 0);
  ASSERT_TRUE(west->hasCoarse());
  // Past the wrap the camera wants the east grid only: the west one's stamp is older.
  drawing.camera.position = westOf(32768, 0, -190000);  // east of it: the west grid out
  FakeDrawing::now = 5;
  database.update();
  EXPECT_FALSE(west->hasCoarse());
  EXPECT_TRUE(east->hasCoarse());
}

// A grid whose coarse block is taken gives its fine block up too, so when it
// comes back it builds a vertex store that fits the squares it holds.
TEST(TerrainStreaming, AGridEvictedFromItsCoarseBlockComesBackWhole) {
  FakeDrawing drawing;
  drawing.camera.detailScale = 1e12f;  // refine all the way
  TerrainDatabase database(1, 1);
  database.createRenderer(kRendererKindDrawing);
  // Ten grid sides apart: the camera over one has the other out of range.
  terraintest::fillDatabase(database, 1, 1, 0, 0, hills);
  terraintest::fillDatabase(database, 1, 1, 327680, 0, hills);
  Grid* west = database.findGrid(0, 0);
  Grid* east = database.findGrid(327680, 0);
  auto lookAt = [&](int32_t gx, uint32_t tick) {
    drawing.camera.position = {gx + 16384, 16384, 500};
    FakeDrawing::now = tick;
    for (int pass = 0; pass < 8; ++pass) database.update();
  };
  lookAt(0, 10);
  ASSERT_TRUE(west->hasFine());
  ASSERT_EQ(west->leafCount(), 4096);
  lookAt(327680, 20);
  ASSERT_TRUE(east->hasFine());
  EXPECT_FALSE(west->hasCoarse());
  EXPECT_FALSE(west->hasFine());
  EXPECT_EQ(west->leafCount(), 0);
  EXPECT_EQ(database.changedSquareCount(), 0u);
  lookAt(0, 30);
  ASSERT_TRUE(west->hasCoarse());
  ASSERT_TRUE(west->hasFine());
  auto* render = static_cast<FakeGridRender*>(west->gridRender());
  EXPECT_EQ(render->storeExponent(), 7);
  EXPECT_LT(render->maxVertex, 129 * 129);
  EXPECT_FALSE(east->hasFine());
}

// Losing the fine block coarsens the grid to depth 3: no leaf is left in a
// block another grid rebuilds.
TEST(TerrainStreaming, GivingTheFineBlockUpCoarsensToDepthThree) {
  FakeDrawing drawing;
  drawing.camera.detailScale = 1e12f;
  TerrainDatabase database(4, 1);
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 2, 1, 0, 0, hills);
  Grid* west = database.findGrid(0, 0);
  Grid* east = database.findGrid(32768, 0);
  drawing.camera.position = {16384 - 40000, 16384, 500};
  FakeDrawing::now = 1;
  for (int pass = 0; pass < 8; ++pass) database.update();
  ASSERT_TRUE(west->hasFine());
  drawing.camera.position = {32768 + 16384 + 40000, 16384, 500};
  FakeDrawing::now = 2;
  for (int pass = 0; pass < 8; ++pass) database.update();
  ASSERT_TRUE(east->hasFine());
  EXPECT_FALSE(west->hasFine());
  for (GridSquare* leaf = west->firstLeaf(); leaf; leaf = leaf->nextLeaf) {
    EXPECT_EQ(leaf->owner, west);
    EXPECT_LE(west->depthOf(*leaf), 3);
  }
  EXPECT_EQ(static_cast<FakeGridRender*>(west->gridRender())->storeExponent(), 4);
}

TEST(TerrainStreaming, ALowCameraOverTheGridHalvesTheDetail) {
  struct Case {
    int32_t x, z, detail;
  };
  for (Case c : {Case{16384, 899, 2}, Case{16384, 900, 5}, Case{-100, 899, 5}}) {
    FakeDrawing drawing;
    TerrainDatabase database;
    database.createRenderer(kRendererKindDrawing);
    terraintest::fillDatabase(database, 1, 1, 0, 0, hills);
    database.setDetail(5);
    drawing.camera.position = {c.x, 16384, c.z};
    database.update();
    EXPECT_EQ(database.grid(0)->currentDetail(), c.detail) << c.x << "," << c.z;
  }
}

TEST(TerrainStreaming, SplitThresholdFollowsDistanceAndHeight) {
  TerrainDatabase database;
  terraintest::fillDatabase(database, 1, 1, 0, 0, [](int32_t, int32_t) { return int16_t(0); });
  FakeDrawing drawing;
  database.createRenderer(kRendererKindDrawing);
  drawing.camera.position = {16384, 16384, 5000};
  database.update();  // builds the squares
  const Grid& grid = *database.grid(0);
  const GridSquare& top = *grid.squareAt(0, 0, 0);
  const GridSquare& corner = *grid.squareAt(3, 0, 0);  // 16 cells at the origin
  EXPECT_EQ(top.error(), 0u);
  struct Case {
    const GridSquare* square;
    Point3I camera;
    int64_t threshold;
  };
  // detail 1, scale 500: beside the grid at 20000 and 1000 up, d = 20000;
  // high above its centre, d = the far corner's 24576.
  const Case cases[] = {{&top, {-20000, 16384, 1000}, 40},
                        {&top, {16384, 16384, 40000}, 179},
                        {&corner, {100, 100, 500}, 0},
                        {&corner, {100, 100, 4096}, 16}};
  for (const Case& c : cases)
    EXPECT_EQ(grid.splitThreshold(*c.square, c.camera, 500.0), c.threshold)
        << c.camera.x << "," << c.camera.y << "," << c.camera.z;
}

TEST(TerrainStreaming, ASecondLoadReplacesTheFirstGrids) {
  testsupport::TempFolder folder;
  terrain::TerrainFileContents contents;
  contents.grids = {{0, 0, "a.trg"}, {32768, 0, "a.trg"}};
  auto bytes = terrain::encodeTerrainFile(contents);
  folder.write("two.trn", std::string(bytes.begin(), bytes.end()));
  contents.grids.pop_back();
  bytes = terrain::encodeTerrainFile(contents);
  folder.write("one.trn", std::string(bytes.begin(), bytes.end()));
  auto grid = terrain::encodeGridFile(terrain::makeFlatGrid(7));
  folder.write("a.trg", std::string(grid.begin(), grid.end()));
  FakeDrawing drawing;
  TerrainDatabase database;
  database.createRenderer(kRendererKindDrawing);
  ASSERT_TRUE(database.loadTerrain(folder.file("two.trn").c_str()));
  database.update();
  ASSERT_TRUE(database.loadTerrain(folder.file("one.trn").c_str()));
  EXPECT_EQ(database.gridCount(), 1);
  database.update();
  EXPECT_TRUE(database.grid(0)->hasCoarse());
}

}  // namespace

namespace {

// Far from the camera, with no fine block, the finest leaves are the 64
// squares of depth 3 over a 17 x 17 vertex store; their fans lose a
// triangle for every midpoint left out.
TEST(TerrainDrawing, CoarseOnlyGridsDrawDepthThreeFansOverTheSmallStore) {
  FakeDrawing drawing;
  drawing.camera.detailScale = 1e12f;
  TerrainDatabase database;
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 1, 1, 0, 0, hills);
  drawing.camera.position = westOf(0, 0, 100000);
  int triangles = 0;
  for (int pass = 0; pass < 6; ++pass) triangles = database.update();
  const Grid& grid = *database.grid(0);
  ASSERT_FALSE(grid.hasFine());
  EXPECT_EQ(grid.leafCount(), 64);
  auto* render = static_cast<FakeGridRender*>(grid.gridRender());
  EXPECT_EQ(render->storeExponent(), 4);
  EXPECT_LT(render->maxVertex, 17 * 17);
  EXPECT_EQ(triangles, 64 * 8);  // no neighbours: nothing left out
}

TEST(TerrainDrawing, EachLeftOutMidpointTakesOneTriangleFromTheFan) {
  FakeDrawing drawing;
  TerrainDatabase database;
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 1, 1, 0, 0, hills);
  drawing.camera.position = westOf(0, 0, 100000);
  database.update();
  Grid& grid = *database.grid(0);
  GridSquare square = *grid.squareAt(3, 1, 1);
  const uint32_t flags[] = {0, GridSquare::kOmitRight,
                            GridSquare::kOmitRight | GridSquare::kOmitUpper,
                            GridSquare::kOmitMask & ~GridSquare::kOmitLeft, GridSquare::kOmitMask};
  const int expected[] = {8, 7, 6, 5, 4};
  for (int k = 0; k < 5; ++k) {
    square.clearBits(GridSquare::kOmitMask);
    square.setBits(flags[k]);
    EXPECT_EQ(grid.gridRender()->drawSquare(square), expected[k]) << k;
  }
}

}  // namespace
