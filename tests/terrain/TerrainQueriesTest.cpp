// Heights, normals and ground classes under a point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/sim/SimTerrain.h"
#include "tests/terrain/TerrainFakes.h"

namespace {

int16_t noise(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return int16_t((h >> 8) % 2000) - 500;
}

class TerrainQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override { terraintest::fillDatabase(database, 2, 2, -32768, -32768, noise); }
  float sample(int32_t x, int32_t y) { return float(noise(x, y)); }
  TerrainDatabase database;
};

struct Parity {
  const char* name;
  int i, j;  // a cell of the parity (sample coordinates in the grid at the origin)
};

// Corners give their samples; the diagonal and the cell edges run straight
// between their end samples, whichever triangle answers.
TEST_F(TerrainQueriesTest, HeightIsExactOnCornersEdgesAndDiagonalsInEveryParity) {
  const Parity parities[] = {{"even-even", 4, 6},
                             {"odd-odd", 5, 7},
                             {"odd-even", 5, 6},
                             {"even-odd", 4, 7},
                             {"last cell", 127, 127}};
  for (const Parity& p : parities) {
    const int32_t x0 = p.i * 256, y0 = p.j * 256, x1 = x0 + 256, y1 = y0 + 256;
    EXPECT_EQ(database.heightAt(x0, y0), sample(x0, y0)) << p.name;
    EXPECT_EQ(database.heightAt(x1 - 1, y0), sample(x1, y0) * 255 / 256 + sample(x0, y0) / 256)
        << p.name;
    bool rising = (p.i & 1) == (p.j & 1);  // the diagonal from (i, j) to (i + 1, j + 1)
    for (int t = 0; t < 256; t += 17) {
      float along = t / 256.0f;
      auto line = [&](float a, float b) { return a + (b - a) * along; };
      EXPECT_NEAR(database.heightAt(x0 + t, y0), line(sample(x0, y0), sample(x1, y0)), 0.01f)
          << p.name << " lower edge " << t;
      EXPECT_NEAR(database.heightAt(x0, y0 + t), line(sample(x0, y0), sample(x0, y1)), 0.01f)
          << p.name << " left edge " << t;
      if (rising)
        EXPECT_NEAR(database.heightAt(x0 + t, y0 + t), line(sample(x0, y0), sample(x1, y1)), 0.01f)
            << p.name << " diagonal " << t;
      else
        EXPECT_NEAR(database.heightAt(x0 + t, y1 - t), line(sample(x0, y1), sample(x1, y0)), 0.01f)
            << p.name << " diagonal " << t;
    }
  }
}

TEST_F(TerrainQueriesTest, GridSeamsAgreeAndLowerLeftCornersBelongToTheirGrid) {
  EXPECT_EQ(database.findGrid(0, 0)->x(), 0);
  EXPECT_EQ(database.findGrid(-1, -1)->x(), -32768);
  EXPECT_EQ(database.findGrid(-32768, -32768)->y(), -32768);
  EXPECT_EQ(database.findGrid(32768, 0), nullptr);  // the right edge of the terrain
  EXPECT_EQ(database.heightAt(32768, 100), kNoGroundHeight);
  for (int32_t y = -32768; y < 32768; y += 999) {
    // Across the seam at x = 0 the height moves by at most one step of the slope.
    float left = database.heightAt(-1, y), right = database.heightAt(0, y);
    EXPECT_NEAR(left, right, 2500.0f / 256 + 0.01f) << y;
    EXPECT_NEAR(database.heightAt(0, y), database.heightAt(0, y), 0.0f);
  }
  RectI bounds = database.getBounds();
  EXPECT_EQ(bounds, RectI(-32768, 32768, 32768, -32768));
}

TEST(TerrainQueriesGlobal, OffTheTerrainTheGroundIsFlatAtZero) {
  TerrainDatabase& database = terrainDatabase();
  database.releaseAll();
  Point3F n;
  simTerrainGetNormal(Point3F(5, 5, 0), n);
  EXPECT_EQ(simTerrainGetHeight(Point3F(5, 5, 0)), 0.0f);
  EXPECT_EQ(n.z, 0.0f);
  EXPECT_EQ(simTerrainGetType(Point3F(5, 5, 0)), kGroundUnknown);
  terraintest::fillDatabase(database, 1, 1, 65536, 32768,
                            [](int32_t, int32_t) { return int16_t(-1000); });
  EXPECT_EQ(simTerrainGetHeight(Point3F(70000.7f, 40000.2f, 0)), 0.0f);  // a real -1000 too
  EXPECT_EQ(simTerrainGetHeight(Point3F(3e9f, 40000.0f, 0)), 0.0f);
  EXPECT_EQ(simTerrainGetHeight(Point3F(std::nanf(""), 40000.0f, 0)), 0.0f);
  RectF bounds = simTerrainGetBounds();
  EXPECT_EQ(bounds.x0, 0.0f);  // the bounds always hold the origin
  EXPECT_EQ(bounds.y0, 0.0f);
  EXPECT_EQ(bounds.x1, 98304.0f);
  EXPECT_EQ(bounds.y1, 65536.0f);
  database.releaseAll();
}

TEST(TerrainQueriesGlobal, GroundAnglesKeepTheHeadingAndLieOnTheSlope) {
  TerrainDatabase& database = terrainDatabase();
  database.releaseAll();
  // Rising one unit in 256 towards +x.
  terraintest::fillDatabase(database, 1, 1, 0, 0,
                            [](int32_t x, int32_t) { return int16_t(x / 256); });
  Point3F position(5000.0f, 7000.0f, 123.0f);
  EulerF angles(0.3f, 0.2f, 0.0f);
  simTerrainGetGroundAngles(position, angles);
  EXPECT_NEAR(position.z, 5000.0f / 256, 1e-3f);
  EXPECT_NEAR(angles.x, 0.0f, 1e-5f);
  EXPECT_NEAR(angles.y, std::atan2(-1.0f, 256.0f), 1e-5f);
  EXPECT_NEAR(angles.z, 0.0f, 1e-5f);
  // On flat ground only the heading stays.
  database.releaseAll();
  terraintest::fillDatabase(database, 1, 1, 0, 0, [](int32_t, int32_t) { return int16_t(40); });
  angles.set(0.5f, -0.5f, 1.25f);
  simTerrainGetGroundAngles(position, angles);
  EXPECT_NEAR(angles.x, 0.0f, 1e-5f);
  EXPECT_NEAR(angles.y, 0.0f, 1e-5f);
  EXPECT_NEAR(angles.z, 1.25f, 1e-5f);
  database.releaseAll();
}

TEST_F(TerrainQueriesTest, NearestSampleRoundsHalvesDown) {
  struct Case {
    int32_t x, y, i, j;  // the query and the sample it gives, in the grid at the origin
  };
  for (Case c : {Case{128, 0, 0, 0}, Case{129, 0, 1, 0}, Case{256 * 5 + 200, 300, 6, 1},
                 Case{32767, 32767, 127, 127}}) {
    EXPECT_EQ(database.nearestSampleHeight(c.x, c.y), noise(c.i * 256, c.j * 256))
        << c.x << "," << c.y;
  }
  EXPECT_EQ(database.nearestSampleHeight(40000, 0), -1000);
}

struct ClassCase {
  uint32_t code;
  const char* letters;  // what quarters 0 (low x, high y), 1, 2, 3 show of "crsw"
};

TEST(TerrainGroundClass, OrientationCodesPickTheLetterOfEachQuarter) {
  const ClassCase cases[] = {{0, "crsw"}, {1, "rcws"}, {2, "swcr"}, {3, "wsrc"},
                             {4, "rwcs"}, {5, "wrsc"}, {6, "csrw"}, {7, "scwr"}};
  for (const ClassCase& c : cases) {
    TerrainDatabase database;
    auto grid = std::make_unique<Grid>(0, 0, &database);
    grid->setData(
        terraintest::makeGrid([](int, int) { return int16_t(0); },
                              [&](int, int) { return terrain::placementEntry(1, c.code); }));
    database.addGrid(std::move(grid));
    database.setTextureNames({"crsw"});
    const int32_t quarters[4][2] = {{100, 400}, {400, 400}, {100, 100}, {400, 100}};
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(database.groundClassLetter(quarters[q][0], quarters[q][1]), c.letters[q])
          << "code " << c.code << " quarter " << q;
  }
}

TEST(TerrainGroundClass, LetterCaseAndBadEntriesGiveClassZeroOrTheSameClass) {
  TerrainDatabase& database = terrainDatabase();
  database.releaseAll();
  // Leaf cells by column: upper-case name, no texture, beyond the table, a short name.
  const uint32_t textures[] = {1, 0, 9, 2};
  auto grid = std::make_unique<Grid>(0, 0, &database);
  grid->setData(terraintest::makeGrid(
      [](int, int) { return int16_t(0); },
      [&](int ci, int) { return terrain::placementEntry(textures[ci % 4], 0); }));
  database.addGrid(std::move(grid));
  database.setTextureNames({"WWSS", "ws"});
  EXPECT_EQ(simTerrainGetType(Point3F(100, 100, 0)), kGroundSand);
  EXPECT_EQ(simTerrainGetType(Point3F(100, 400, 0)), kGroundWater);
  EXPECT_EQ(groundClassOfLetter('w'), groundClassOfLetter('W'));
  EXPECT_EQ(simTerrainGetType(Point3F(512 + 100, 100, 0)), kGroundUnknown);
  EXPECT_EQ(simTerrainGetType(Point3F(1024 + 100, 100, 0)), kGroundUnknown);
  EXPECT_EQ(simTerrainGetType(Point3F(1536 + 100, 100, 0)), kGroundUnknown);
  database.releaseAll();
}

// Fully refined, the drawn fans are the finest triangulation.
TEST(TerrainDrawnQueries, FullyRefinedDrawnHeightIsTheFinestHeight) {
  terraintest::FakeDrawing drawing;
  drawing.camera.detailScale = 1e12f;  // every threshold 0: every square splits
  drawing.camera.position = {16384, 16384, 300};
  TerrainDatabase database;
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 1, 1, 0, 0, noise);
  for (int pass = 0; pass < 8; ++pass) database.update();
  ASSERT_EQ(database.grid(0)->leafCount(), 4096);
  std::mt19937 random(5);
  for (int k = 0; k < 2000; ++k) {
    int32_t x = int32_t(random() % 32768), y = int32_t(random() % 32768);
    GridSquare* square = database.findDrawnSquare(x, y);
    ASSERT_NE(square, nullptr);
    EXPECT_NEAR(database.drawnHeight(x, y, *square), database.heightAt(x, y), 0.02f)
        << x << "," << y;
    Point3F drawn = database.normalAt(x, y), finest = database.finestNormal(x, y);
    EXPECT_NEAR(drawn.z, finest.z, 1e-3f * std::fabs(finest.z)) << x << "," << y;
  }
}

// For every pattern of left-out midpoints the drawn surface has no seam
// inside the square and runs straight along every edge between the points
// the fan keeps there.
TEST(TerrainDrawnQueries, DrawnHeightIsContinuousForEveryMidpointPattern) {
  terraintest::FakeDrawing drawing;
  TerrainDatabase database;
  database.createRenderer(kRendererKindDrawing);
  terraintest::fillDatabase(database, 1, 1, 0, 0, noise);
  database.update();
  GridSquare square = *database.grid(0)->squareAt(3, 2, 5);  // 16 cells at sample (32, 80)
  const int32_t x0 = 32 * 256, y0 = 80 * 256, size = 16 * 256, half = size / 2;
  const uint32_t flags[] = {GridSquare::kOmitLower, GridSquare::kOmitLeft, GridSquare::kOmitRight,
                            GridSquare::kOmitUpper};
  const float steepest = 2500.0f / 2048 * 3;  // per world unit, well above any fan slope here
  for (int pattern = 0; pattern < 16; ++pattern) {
    square.clearBits(GridSquare::kOmitMask);
    for (int b = 0; b < 4; ++b)
      if (pattern & (1 << b)) square.setBits(flags[b]);
    auto h = [&](int32_t x, int32_t y) { return database.drawnHeight(x, y, square); };
    for (int32_t t = 0; t <= size; t += 64) {
      // The centre column and row, and both diagonals: no jump across them.
      for (auto [x, y] : {std::pair{x0 + half, y0 + t}, std::pair{x0 + t, y0 + half},
                          std::pair{x0 + t, y0 + t}, std::pair{x0 + t, y0 + size - t}}) {
        ASSERT_FALSE(std::isnan(h(x, y))) << pattern;
        EXPECT_NEAR(h(x, y), h(x + 1, y), steepest) << pattern << " at " << x << "," << y;
        EXPECT_NEAR(h(x, y), h(x, y + 1), steepest) << pattern << " at " << x << "," << y;
      }
    }
    // The lower edge: straight from corner to corner when midpoint 1 is left out.
    float corner0 = float(noise(x0, y0)), corner2 = float(noise(x0 + size, y0));
    float mid = float(noise(x0 + half, y0));
    float expected = (pattern & 1) ? (corner0 + corner2) / 2 : mid;
    EXPECT_NEAR(h(x0 + half, y0), expected, 0.01f) << pattern;
  }
}

}  // namespace
