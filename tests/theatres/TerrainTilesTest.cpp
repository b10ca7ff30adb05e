// The terrain's transition tiles: their files in the game folder, the classes
// each quarter shows at every level, and the edges that let tiles meet.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GFXPalette.h"
#include "terrain/textures/MipFile.h"
#include "tools/common/ReadFile.h"
#include "tools/tilegen/TileFile.h"
#include "tools/tilegen/TilePainter.h"
#include "tools/tilegen/TileSource.h"

namespace {

const std::string kDataDir = std::string(ULMARA_GAME_DIR) + "/data/";
constexpr int kPixelOffset = 1078;
constexpr int kSide = 128;

tilegen::TileSource gameTiles() {
  std::string text, error;
  EXPECT_TRUE(tools::readFile(std::string(ULMARA_SOURCE_DIR) + "/data/terrain/tiles.txt", text));
  tilegen::TileSource source;
  EXPECT_TRUE(tilegen::parseTileSource(text, source, error)) << error;
  return source;
}

// A tile file as the terrain reads it, with its levels taken out.
struct TileFile {
  std::string bytes;
  terrain::MipDescription description;
  std::vector<std::vector<uint8_t>> levels;

  uint8_t texel(int level, int column, int row) const {
    return levels[size_t(level)][size_t(row) * size_t(kSide >> level) + size_t(column)];
  }
};

TileFile loadTile(const std::string& name) {
  TileFile f;
  EXPECT_TRUE(tools::readFile(kDataDir + name + ".bmp", f.bytes)) << name;
  const auto* bytes = reinterpret_cast<const uint8_t*>(f.bytes.data());
  if (!terrain::mipRead(f.description, bytes, f.bytes.size())) {
    ADD_FAILURE() << name << " is not a texture the terrain reads";
    for (int level = 0; level < 5; ++level)
      f.levels.emplace_back(size_t(kSide >> level) * size_t(kSide >> level));
    return f;
  }
  for (int level = 0; level < 5; ++level) {
    f.levels.emplace_back(size_t(kSide >> level) * size_t(kSide >> level));
    terrain::mipExtractLevel(f.description, level, bytes + f.description.pixelOffset,
                             f.levels.back().data());
  }
  return f;
}

bool inRange(const tilegen::GroundClass& c, uint8_t index) {
  return index >= c.first && index <= c.last;
}

class TerrainTiles : public testing::Test {
 protected:
  tilegen::TileSource source_ = gameTiles();
  std::unique_ptr<GFXPalette> palette_{GFXPalette::loadFile((kDataDir + "skypal04.ppl").c_str())};
};

TEST_F(TerrainTiles, TheTwentyOneTilesAreListedInTheTerrainTableOrder) {
  const std::vector<std::string> expected = {
      "rrrr", "rsrr", "rsrr0", "rsrs", "rsrs0", "rsss", "rsss0", "ssss", "ssss0", "ssss1", "ssss2",
      "swss", "vsss", "vsvs",  "vsvv", "vvvv",  "wwss", "wwsw",  "wwww", "wwww0", "wwww1"};
  EXPECT_EQ(source_.tiles, expected);
}

TEST_F(TerrainTiles, FilesAreTexturesOfFiveLevelsInTheGamePalette) {
  ASSERT_TRUE(palette_);
  uint8_t quads[1024];
  palette_->toRGBQuads(quads);
  for (const std::string& name : source_.tiles) {
    SCOPED_TRACE(name);
    const TileFile f = loadTile(name);
    EXPECT_EQ(f.bytes.size(), size_t(kPixelOffset + kSide * kSide * 3 / 2));
    EXPECT_EQ(f.description.width, kSide);
    EXPECT_EQ(f.description.height, kSide);
    // Five, not the seven an old format or a bad checksum would give.
    EXPECT_EQ(f.description.levelsToUse, 5);
    EXPECT_EQ(f.description.checksum, terrain::mipColourChecksum(quads, 256));
    EXPECT_EQ(std::memcmp(f.bytes.data() + 54, quads, sizeof quads), 0);
  }
}

// Each quarter shows its class at the five levels the terrain uses, around
// the quarter's centre where no border strays.
TEST_F(TerrainTiles, EveryLevelShowsTheQuartersClasses) {
  for (const std::string& name : source_.tiles) {
    SCOPED_TRACE(name);
    const TileFile f = loadTile(name);
    for (int level = 0; level < 5; ++level) {
      const int side = kSide >> level, quarterSide = side / 2;
      for (int q = 0; q < 4; ++q) {
        const int column0 = (q % 2) * quarterSide, row0 = q < 2 ? quarterSide : 0;
        const tilegen::GroundClass& ground = *source_.classOf(name[size_t(q)]);
        for (int r = quarterSide / 4; r < quarterSide * 3 / 4; ++r)
          for (int c = quarterSide / 4; c < quarterSide * 3 / 4; ++c)
            ASSERT_TRUE(inRange(ground, f.texel(level, column0 + c, row0 + r)))
                << "level " << level << " quarter " << q << " at " << c << ", " << r;
      }
    }
  }
}

// Along every edge the first half shows the class of the quarter at that end
// and the second half the other's, so two tiles whose shared corners have
// equal classes meet without a seam of classes whichever way each is turned.
TEST_F(TerrainTiles, EdgesChangeClassOnlyAtTheirMiddle) {
  for (const std::string& name : source_.tiles) {
    SCOPED_TRACE(name);
    const TileFile f = loadTile(name);
    const auto& cls = [&](int q) { return *source_.classOf(name[size_t(q)]); };
    for (int t = 0; t < kSide; ++t) {
      const bool low = t < kSide / 2;
      EXPECT_TRUE(inRange(cls(low ? 2 : 3), f.texel(0, t, 0))) << "low-y edge " << t;
      EXPECT_TRUE(inRange(cls(low ? 0 : 1), f.texel(0, t, kSide - 1))) << "high-y edge " << t;
      EXPECT_TRUE(inRange(cls(low ? 2 : 0), f.texel(0, 0, t))) << "low-x edge " << t;
      EXPECT_TRUE(inRange(cls(low ? 3 : 1), f.texel(0, kSide - 1, t))) << "high-x edge " << t;
    }
  }
}

// The build's tiles are what the generator makes from the sources now, so
// they are the same on every build.
TEST_F(TerrainTiles, BuiltFilesEqualAFreshRun) {
  ASSERT_TRUE(palette_);
  uint8_t quads[1024];
  palette_->toRGBQuads(quads);
  for (const std::string& name : {std::string("wwss"), std::string("rsrs0"), std::string("vsvv")}) {
    std::vector<tilegen::TileLevel> levels{tilegen::paintTile(source_, name)};
    while (levels.back().side > 1)
      levels.push_back(tilegen::reduceLevel(levels.back(), source_, *palette_));
    const std::vector<uint8_t> fresh = tilegen::encodeTileFile(levels, 5, quads);
    EXPECT_EQ(loadTile(name).bytes, std::string(fresh.begin(), fresh.end())) << name;
  }
}

TEST(TileSource, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"class w 176 207 0.3 0.2\ntile wwwx\n", "line 2: class x of tile wwwx is not given"},
      {"class w 200 100 0.3 0.2\n",
       "line 1: the palette range must lie within 0 to 255, first to last"},
      {"class w 1 2 0.3 0.2\nclass w 1 2 0.3 0.2\n", "line 2: class w given twice"},
      {"class w 1 2 0.3 0.2\ntile wwwwa\n", "line 2: a tile's fifth character is a variant digit"},
      {"class w 1 2 0.3 0.2\ntile www\n",
       "line 2: expected \"tile NAME\", four class letters and an optional digit"},
      {"class w 1 2 0.3 0.2\ntile wwww\ntile wwww\n", "line 3: tile wwww given twice"},
      {"class w 1 2 0.3 0.2 extra\n", "line 1: unexpected \"extra\""},
      {"colour w\n", "line 1: unknown key \"colour\""},
      {"# nothing\n", "no tiles"},
  };
  for (const Case& c : cases) {
    tilegen::TileSource source;
    std::string error;
    EXPECT_FALSE(tilegen::parseTileSource(c.text, source, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
