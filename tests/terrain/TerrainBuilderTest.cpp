// The terrain builder: the ground classes and tile choice of a leaf cell,
// and a tiny terrain built from quadrant bitmaps and from a height field,
// loaded back with its edges stitched and its grid textures showing the
// classes the ground-class query reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Core/code/UTRandom.h"
#include "shapes/UnitNormalTable.h"
#include "terrain/builder/TerrainBuilder.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/textures/MipLevels.h"
#include "terrain/textures/TerrainTextureGFX.h"
#include "terrain/textures/TexelHalving.h"
#include "terrain/textures/TileOrientation.h"
#include "tests/support/TempFolder.h"
#include "tests/terrain/TileFixtures.h"

namespace {

using namespace terrain;

// The letters a placement entry shows in quarters 0 to 3.
std::string shownClasses(uint32_t entry, const std::vector<std::string>& tiles) {
  const uint32_t index = entry & 0xFFFF;
  if (index == 0) return "";
  const std::string& name = tiles[index - 1];
  std::string out;
  for (int q = 0; q < 4; ++q) out += name[size_t(kQuarterLetter[(entry >> 16) & 7][q])];
  return out;
}

// Every four-letter name of the classes w, s, v and r.
std::vector<std::string> allClassNames() {
  std::vector<std::string> names;
  const char letters[] = "wsvr";
  for (int k = 0; k < 256; ++k)
    names.push_back(
        {letters[k & 3], letters[(k >> 2) & 3], letters[(k >> 4) & 3], letters[k >> 6]});
  return names;
}

// Nine heights with the given corners (quarters 0 to 3: points 6, 8, 0, 2).
void corners(int q0, int q1, int q2, int q3, int out[9]) {
  for (int p = 0; p < 9; ++p) out[p] = 20;
  out[6] = q0, out[8] = q1, out[0] = q2, out[2] = q3;
}

TEST(TerrainBuilderTest, CornerHeightsGiveTheirClasses) {
  const struct {
    int q0, q1, q2, q3;
    const char* classes;
  } cases[] = {
      {0, 0, 0, 0, "wwww"},      {1, 49, 50, 99, "ssvv"}, {100, 500, 501, 50, "ssrv"},
      {-5, 10, 70, 600, "wsvr"},  // water first: nothing before it to demote
      {70, 600, 0, 20, "ssws"},   // water demotes the vegetation and rock before it
      {600, 0, 70, 600, "swvr"},  // but not the corners after it
  };
  const std::vector<std::string> tiles = allClassNames();
  for (const auto& c : cases) {
    int h[9];
    corners(c.q0, c.q1, c.q2, c.q3, h);
    UTRandom random(1);
    EXPECT_EQ(shownClasses(chooseTile(h, tiles, random), tiles), c.classes)
        << c.q0 << " " << c.q1 << " " << c.q2 << " " << c.q3;
  }
}

TEST(TerrainBuilderTest, TilesMatchInEveryOrientationAndTheRetryAndMissAreKept) {
  const std::vector<std::string>& tiles = defaultTileNames();
  int h[9];
  UTRandom random(1);
  corners(0, 0, 10, 10, h);                                        // w w s s
  EXPECT_EQ(chooseTile(h, tiles, random), placementEntry(17, 0));  // "wwss", code 0
  // Every rotation and mirror of "wwss" and "rsrr" is found.
  for (auto [q0, q1, q2, q3] : {std::array{10, 0, 10, 0}, std::array{10, 10, 0, 0},
                                std::array{0, 10, 0, 10}, std::array{600, 10, 600, 600},
                                std::array{600, 600, 10, 600}, std::array{600, 600, 600, 10}}) {
    corners(q0, q1, q2, q3, h);
    uint32_t entry = chooseTile(h, tiles, random);
    std::string want;
    for (int height : {q0, q1, q2, q3}) want += height < 1 ? 'w' : height <= 500 ? 's' : 'r';
    EXPECT_EQ(shownClasses(entry, tiles), want);
  }
  // r r s r has no tile; with quarter 2 taking quarter 3's class it is r r r r.
  const std::vector<std::string> rockOnly = {"rrrr"};
  corners(600, 600, 10, 600, h);
  EXPECT_EQ(chooseTile(h, rockOnly, random), placementEntry(1, 0));
  corners(10, 600, 600, 600, h);  // s r r r: still nothing after the retry
  EXPECT_EQ(chooseTile(h, rockOnly, random), 0u);
}

TEST(TerrainBuilderTest, EqualCandidatesArePickedByTheSeededGenerator) {
  const std::vector<std::string> tiles = {"ssss", "ssss0", "ssss1"};
  int h[9];
  corners(20, 20, 20, 20, h);
  UTRandom random(1), replay(1);
  int used[4] = {};
  for (int k = 0; k < 200; ++k) {
    uint32_t entry = chooseTile(h, tiles, random);
    uint32_t want = replay.next() & 1 ? 1 : (replay.next() & 1 ? 2 : 3);
    ASSERT_EQ(entry & 0xFFFF, want) << "call " << k;
    ++used[entry & 0xFFFF];
  }
  EXPECT_GT(used[1], 0);
  EXPECT_GT(used[2], 0);
  EXPECT_GT(used[3], 0);
}

TEST(TerrainBuilderTest, ATextureListIsCheckedAgainstItsCount) {
  testsupport::TempFolder folder;
  std::vector<std::string> names;
  std::string why;
  folder.write("good.txt", "2\nrrrr\r\nwwww\n");
  ASSERT_TRUE(readTextureList(folder.file("good.txt"), names, why)) << why;
  EXPECT_EQ(names, (std::vector<std::string>{"rrrr", "wwww"}));
  for (const char* text : {"3\nrrrr\nwwww\n", "0\n", "5000\nrrrr\n", "x\nrrrr\n", "1\n\n"}) {
    folder.write("bad.txt", text);
    EXPECT_FALSE(readTextureList(folder.file("bad.txt"), names, why)) << text;
  }
  EXPECT_FALSE(readTextureList(folder.file("none.txt"), names, why));
  EXPECT_EQ(why, "can't open file " + folder.file("none.txt") + ".");
}

class BuiltTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override { writeTiles(folder.path(), defaultTileNames()); }

  void writeTiles(const std::string& dir, const std::vector<std::string>& names) {
    terraintest::writeTiles(dir, names);
  }

  // Loads the built terrain from the host's files.
  void load(TerrainDatabase& database) {
    database.fileKind = kTrnFileHost;
    ASSERT_TRUE(database.loadTerrain(folder.file("tiny.trn").c_str()));
  }

  // Every leaf cell's grid texture shows, in each quarter, the colour of the
  // class the query reports there.
  void expectTexturesShowTheClasses(TerrainDatabase& database) {
    for (int k = 0; k < database.gridCount(); ++k) {
      const Grid& grid = *database.grid(k);
      std::string path = grid.name();
      path = path.substr(0, path.size() - 4) + ".bmp";
      std::vector<uint8_t> bytes = terraintest::readBytes(path);
      MipLevels texture;
      ASSERT_TRUE(readMipLevels(bytes.data(), bytes.size(), 1, texture)) << path;
      ASSERT_EQ(texture.description.width, 256);
      const std::vector<uint8_t>& texels = texture.levels[0];
      int checked = 0;
      for (int cj = 0; cj < 64; cj += 3)
        for (int ci = 0; ci < 64; ci += 3)
          for (int q = 0; q < 4; ++q) {
            const int dx = q == 1 || q == 3, dy = q == 0 || q == 1;
            // The middle of the quarter in world units, and its texel.
            const int32_t x = grid.x() + (2 * ci + dx) * 256 + 128;
            const int32_t y = grid.y() + (2 * cj + dy) * 256 + 128;
            const char letter = database.groundClassLetter(x, y);
            const uint8_t texel = texels[size_t(4 * cj + 2 * dy) * 256 + size_t(4 * ci + 2 * dx)];
            if (letter == '0') {  // no tile fits the corners: nothing drawn there
              ASSERT_EQ(texel, 0);
              continue;
            }
            ASSERT_EQ(texel, terraintest::classColour(letter))
                << path << " cell " << ci << "," << cj << " quarter " << q;
            ++checked;
          }
      EXPECT_GT(checked, 0);
    }
  }

  testsupport::TempFolder folder;
};

TEST_F(BuiltTerrainTest, QuadrantsBuildFourStitchedGridsThatLoadBack) {
  // Each quadrant its own slope, so that no two edges agree until stitched.
  const char* names[] = {"ne.bmp", "nw.bmp", "se.bmp", "sw.bmp"};
  for (int k = 0; k < 4; ++k)
    terraintest::writeBytes(folder.file(names[k]), terraintest::heightBitmap([k](int i, int j) {
                              return uint8_t((i * (k + 1) + j * (4 - k) + 13 * k) % 120);
                            }));
  std::vector<BuilderGrid> grids;
  std::string why;
  std::vector<std::string> paths;
  for (const char* name : names) paths.push_back(folder.file(name));
  ASSERT_TRUE(readQuadrants(paths, grids, why)) << why;
  ASSERT_TRUE(buildTerrain(folder.file("tiny.trn"), grids, defaultTileNames(), why)) << why;
  ASSERT_TRUE(makeGridTextures(grids, folder.path(), defaultTileNames(), false, why)) << why;

  TerrainDatabase database;
  load(database);
  ASSERT_EQ(database.gridCount(), 4);
  EXPECT_EQ(database.textureCount(), 21);
  EXPECT_EQ(database.textureEntry(1).name, "rrrr");
  const Grid* sw = database.findGrid(0, 0);
  const Grid* se = database.findGrid(kBuilderGridSide, 0);
  const Grid* nw = database.findGrid(0, kBuilderGridSide);
  ASSERT_TRUE(sw && se && nw);
  EXPECT_EQ(database.findGrid(kBuilderGridSide, kBuilderGridSide)->name(),
            folder.file("tiny_1_1.trg"));
  // The south-west quadrant's heights are its bitmap's (blue x 6.3).
  EXPECT_EQ(sw->data().height(5, 7), int16_t((5 * 4 + 7 * 1 + 39) % 120 * 6.3));
  for (int k = 0; k <= 128; ++k) {
    ASSERT_EQ(sw->data().height(128, k), se->data().height(0, k)) << k;
    ASSERT_EQ(sw->data().normals[size_t(k) * 129 + 128], se->data().normals[size_t(k) * 129]);
    ASSERT_EQ(sw->data().height(k, 128), nw->data().height(k, 0)) << k;
    ASSERT_EQ(sw->data().normals[128 * 129 + size_t(k)], nw->data().normals[size_t(k)]);
  }
  // Heights run on across the seam.
  for (int32_t y = 1000; y < 30000; y += 3111)
    EXPECT_NEAR(database.heightAt(kBuilderGridSide - 1, y), database.heightAt(kBuilderGridSide, y),
                6.3);
  expectTexturesShowTheClasses(database);

  // An existing texture stays unless replacing is asked for.
  const std::string texture = folder.file("tiny_0_0.bmp");
  terraintest::writeBytes(texture, {1, 2, 3});
  ASSERT_TRUE(makeGridTextures(grids, folder.path(), defaultTileNames(), false, why));
  EXPECT_EQ(terraintest::readBytes(texture).size(), 3u);
  ASSERT_TRUE(makeGridTextures(grids, folder.path(), defaultTileNames(), true, why));
  EXPECT_EQ(terraintest::readBytes(texture).size(), 256u * 256u + 1078u);
}

TEST_F(BuiltTerrainTest, AMissingQuadrantFailsTheBuild) {
  terraintest::writeBytes(folder.file("a.bmp"),
                          terraintest::heightBitmap([](int, int) { return 3; }));
  std::vector<BuilderGrid> grids;
  std::string why;
  const std::string a = folder.file("a.bmp");
  EXPECT_FALSE(readQuadrants({a, a, folder.file("missing.bmp"), a}, grids, why));
  EXPECT_TRUE(grids.empty());
  EXPECT_NE(why.find("missing.bmp"), std::string::npos);
}

TEST_F(BuiltTerrainTest, AHeightFieldBuildsItsGridsFromTheSouthWestCorner) {
  constexpr int kX = 3, kY = 2;
  const int rowLength = kX * 128 + 1;
  std::vector<int16_t> heights(size_t(rowLength) * (kY * 128 + 1));
  for (int j = 0; j <= kY * 128; ++j)
    for (int i = 0; i < rowLength; ++i)
      heights[size_t(j) * rowLength + size_t(i)] = int16_t(i < 40 ? 0 : (i * 3 + j * 5) % 700);
  std::vector<BuilderGrid> grids = gridsFromHeightField(heights, kX, kY);
  ASSERT_EQ(grids.size(), size_t(kX * kY));
  std::string why;
  ASSERT_TRUE(buildTerrain(folder.file("tiny.trn"), grids, defaultTileNames(), why)) << why;
  ASSERT_TRUE(makeGridTextures(grids, folder.path(), defaultTileNames(), false, why)) << why;
  const std::vector<uint8_t> first = terraintest::readBytes(folder.file("tiny_2_1.trg"));

  TerrainDatabase database;
  load(database);
  ASSERT_EQ(database.gridCount(), kX * kY);
  // Samples on both sides of every seam, and inside.
  for (int i : {0, 57, 127, 128, 129, 256, 300, 383})
    for (int j : {0, 90, 127, 128, 129, 255})
      EXPECT_EQ(database.heightAt(i * 256, j * 256), heights[size_t(j) * rowLength + size_t(i)])
          << i << "," << j;
  EXPECT_EQ(database.heightAt(5000, 5000), 0.0f);  // the sea
  EXPECT_EQ(database.groundClassLetter(5000, 5000), 'w');
  expectTexturesShowTheClasses(database);

  // Built again, the files are the same bytes.
  std::vector<BuilderGrid> again = gridsFromHeightField(heights, kX, kY);
  ASSERT_TRUE(buildTerrain(folder.file("tiny.trn"), again, defaultTileNames(), why));
  EXPECT_EQ(terraintest::readBytes(folder.file("tiny_2_1.trg")), first);
  EXPECT_TRUE(gridsFromHeightField(heights, kX + 1, kY).empty());
}

TEST(TerrainBuilderTest, AFlatGridHasUpwardNormalsAndSlopesLeanAway) {
  GridData flat = makeFlatGrid(7);
  computeNormals(flat);
  const uint8_t up = uint8_t(encodeUnitNormal(Point3F(0, 0, 1)));
  for (uint8_t n : flat.normals) ASSERT_EQ(n, up);
  GridData slope = makeFlatGrid(7);
  for (int j = 0; j <= 128; ++j)
    for (int i = 0; i <= 128; ++i) slope.heights[size_t(j) * 129 + size_t(i)] = int16_t(i * 256);
  computeNormals(slope);
  const Point3F n = kUnitNormalTable[slope.normals[64 * 129 + 64]];
  EXPECT_LT(n.x, -0.5f);  // rising to the east: the normal leans west
  EXPECT_NEAR(n.y, 0.0f, 0.2f);
}

}  // namespace

namespace {

// A grid texture's leaf is the leaf's tile turned and then halved from 64 to
// 4 texels by nearest mean colours, whatever the texels and the orientation.
TEST(TerrainBuilderTest, GridTextureLeavesAreTheirTurnedTilesHalved) {
  testsupport::TempFolder folder;
  const std::vector<std::string> tiles = {"ssss", "wwww", "rrrr"};
  std::mt19937 random(5);
  std::vector<std::vector<uint8_t>> level1;
  for (const std::string& name : tiles) {
    MipDescription d;
    ASSERT_TRUE(mipPrepare(d, 128, 128, 0, -1));
    std::vector<uint8_t> file(mipFileSize(d));
    mipWrite(d, file.data(), terraintest::fixtureColourTable());
    for (int level = 0; level <= d.reducedLevels; ++level) {
      std::vector<uint8_t> texels(size_t(128 >> level) * size_t(128 >> level));
      for (uint8_t& t : texels) t = uint8_t(10 + random() % 60);
      mipStoreLevel(d, level, texels.data(), file.data() + kMipPixelOffset);
      if (level == 1) level1.push_back(texels);
    }
    terraintest::writeBytes(folder.file(name + ".bmp"), file);
  }
  BuilderGrid grid;
  grid.path = folder.file("g_0_0.trg");
  grid.data = makeFlatGrid(7);
  grid.data.tableLevels[0] = 1;
  grid.data.tables[0].resize(64 * 64);
  for (uint32_t& entry : grid.data.tables[0])
    entry = placementEntry(uint32_t(random() % 4), uint32_t(random() % 8));  // 0: no tile
  std::string why;
  ASSERT_TRUE(makeGridTextures({grid}, folder.path(), tiles, false, why)) << why;
  std::vector<uint8_t> bytes = terraintest::readBytes(folder.file("g_0_0.bmp"));
  MipLevels written;
  ASSERT_TRUE(readMipLevels(bytes.data(), bytes.size(), 1, written));
  ClosestColour colours(terraintest::fixtureColourTable());
  for (int k = 0; k < 4096; k += 37) {
    const int ci = k % 64, cj = k / 64;
    const uint32_t entry = grid.data.tables[0][size_t(k)];
    std::vector<uint8_t> leaf(64 * 64, 0);
    if (entry & 0xFFFF)
      transformTile(int(entry >> 16), level1[(entry & 0xFFFF) - 1].data(), 64, leaf.data(), 64);
    for (int side = 64; side > 4; side /= 2) {
      std::vector<uint8_t> half(leaf.size() / 4);
      halveByMean(leaf.data(), side, side, half.data(), colours);
      leaf.swap(half);
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(written.levels[0][size_t(4 * cj + r) * 256 + size_t(4 * ci + c)],
                  leaf[size_t(r) * 4 + size_t(c)])
            << "leaf " << ci << "," << cj << " code " << (entry >> 16);
  }
}

TEST(TerrainBuilderTest, TableTextureFilesAreNamedByTheNamesLength) {
  const std::string twelve(12, 's'), thirtyTwo(32, 's');
  EXPECT_EQ(tableTextureFileName("out/", "rrrr", 1), "out/rrrr-0.bmp");
  EXPECT_EQ(tableTextureFileName("out/", twelve, 2), "out/" + twelve + "-0.bmp");
  EXPECT_EQ(tableTextureFileName("out/", twelve + "w", 3), "out/" + twelve + "w(2)3-0.bmp");
  EXPECT_EQ(tableTextureFileName("out/", thirtyTwo, 4), "out/" + thirtyTwo + "(2)4-0.bmp");
  EXPECT_EQ(tableTextureFileName("out/", thirtyTwo + "w", 5), "out/" + thirtyTwo + "w(3)5-0.bmp");
}

TEST_F(BuiltTerrainTest, TheTextureTableIsWrittenOneBitmapAnEntryUpToTheFirstMissing) {
  // Five tiles; the fourth has no file, so the table's dump ends before it.
  const std::string longName = "wwss" + std::string(30, 'x');
  const std::vector<std::string> tiles = {"rrrr", "wwssvariant01", longName, "sssw", "vvvv"};
  writeTiles(folder.path(), {tiles[0], tiles[1], tiles[2], tiles[4]});
  std::vector<BuilderGrid> grids =
      gridsFromHeightField(std::vector<int16_t>(129 * 129, int16_t(300)), 1, 1);
  std::string why;
  ASSERT_TRUE(buildTerrain(folder.file("tiny.trn"), grids, tiles, why)) << why;
  TerrainDatabase database;
  load(database);
  TerrainTextureGFX textures;
  textures.setDatabase(&database);
  EXPECT_FALSE(textures.loadTextures(1));
  ASSERT_EQ(textures.lastLoadFailures(), 1);

  std::filesystem::create_directory(folder.file("dump"));
  const std::string prefix = folder.file("dump") + "/";
  int written = 0;
  std::vector<std::string> skipped;
  ASSERT_TRUE(writeTableTextures(textures, database, prefix, terraintest::fixtureColourTable(),
                                 written, skipped, why))
      << why;
  EXPECT_EQ(written, 3);
  EXPECT_TRUE(skipped.empty());
  const std::string files[] = {"rrrr-0.bmp", "wwssvariant01(2)2-0.bmp", longName + "(3)3-0.bmp"};
  for (int k = 1; k <= 3; ++k) {
    const std::vector<uint8_t> bytes = terraintest::readBytes(prefix + files[k - 1]);
    MipLevels back;
    ASSERT_TRUE(readMipLevels(bytes.data(), bytes.size(), 1, back)) << files[k - 1];
    ASSERT_EQ(back.description.width, 128);
    EXPECT_TRUE(
        std::equal(back.levels[0].begin(), back.levels[0].end(), textures.levelPixels(k, 0)))
        << files[k - 1];
    EXPECT_TRUE(
        std::equal(back.colourTable, back.colourTable + 1024, terraintest::fixtureColourTable()));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("dump")),
                          std::filesystem::directory_iterator()),
            3);

  // A name that reaches another folder is not written; a prefix into no
  // folder fails with the file it could not write.
  database.textureEntry(2).name = "../escaped";
  ASSERT_TRUE(writeTableTextures(textures, database, prefix, terraintest::fixtureColourTable(),
                                 written, skipped, why));
  EXPECT_EQ(written, 2);
  EXPECT_EQ(skipped, (std::vector<std::string>{"../escaped"}));
  EXPECT_FALSE(std::filesystem::exists(folder.file("escaped-0.bmp")));
  EXPECT_FALSE(writeTableTextures(textures, database, folder.file("none") + "/",
                                  terraintest::fixtureColourTable(), written, skipped, why));
  EXPECT_EQ(why, "cannot write " + folder.file("none") + "/rrrr-0.bmp");
}

}  // namespace
