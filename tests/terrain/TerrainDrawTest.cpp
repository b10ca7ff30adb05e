// Drawing the terrain: the fog curve and colour ramp, the texture chosen
// for a square by mode and orientation, the orientations against the
// classes of their quarters, composites shared and released, a grid drawn
// on a recording surface, and a software view that covers every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Core/code/UTRandom.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "shapes/points/PointArray.h"
#include "terrain/builder/TerrainBuilder.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/grid/Grid.h"
#include "terrain/render/ColourRamp.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainRenderGFX.h"
#include "terrain/sim/SimTerrain.h"
#include "terrain/textures/MipFile.h"
#include "terrain/textures/TerrainTextureGFX.h"
#include "terrain/textures/TileOrientation.h"
#include "tests/shapes/RecordingSurface.h"
#include "tests/support/TempFolder.h"
#include "tests/terrain/DrawnTerrain.h"
#include "tests/terrain/TileFixtures.h"

namespace {

using terraintest::classColour;

TEST(TerrainDrawTest, FogRisesFromItsStartToJustBelowOneAtItsEnd) {
  terrainSetFogRange(5000.0f, 50000.0f);
  const float atEnd = 1.0f - std::pow(1.0f / 1.02f - 1.0f, 2.0f);
  const struct {
    float distance, fog;
  } cases[] = {{0, 0}, {5000, 0}, {50000, atEnd}, {50001, 1}, {1e7f, 1}};
  for (auto c : cases) EXPECT_NEAR(terrainFogOf(c.distance), c.fog, 1e-5f) << c.distance;
  float last = 0;
  for (float d = 5000; d <= 50000; d += 4500) {
    EXPECT_GE(terrainFogOf(d), last);
    last = terrainFogOf(d);
  }
  EXPECT_NEAR(terrainFogOf(27500.0f), 1.0f - std::pow(22500.0f / (45000.0f * 1.02f) - 1.0f, 2.0f),
              1e-5f);
}

TEST(TerrainDrawTest, TheColourRampRunsFromSeaBlueAndIsTheSameForOneSeed) {
  RampColour a[kRampEntries], b[kRampEntries];
  UTRandom first(7), second(7);
  buildColourRamp(first, a);
  buildColourRamp(second, b);
  for (int k = 0; k < kRampEntries; ++k) {
    EXPECT_EQ(a[k].packed, b[k].packed);
    for (float c : {a[k].red, a[k].green, a[k].blue}) {
      ASSERT_GE(c, 0.0f) << k;
      ASSERT_LE(c, 255.0f) << k;
    }
  }
  EXPECT_GT(a[0].blue, a[0].red);  // the sea
  EXPECT_EQ(a[256].red + a[256].green + a[256].blue, 0.0f);
  EXPECT_GT(a[100].green, 0.0f);
}

// A texture set over a database whose one tile is "wsvr" (four distinct
// quarters), drawing on a recording surface.
class TextureChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    terraintest::writeTiles(folder.path(), {"wsvr", "ssss"});
    database.fileKind = kTrnFileHost;
    database.setTextureNames({"wsvr", "ssss"});
    textures.setDatabase(&database);
    textures.setSurface(&surface);
    ASSERT_TRUE(textures.loadTextureFile(folder.file("wsvr.bmp"), 1));
    ASSERT_TRUE(textures.loadTextureFile(folder.file("ssss.bmp"), 2));
  }

  // The colour of tile 1 at texture position (u, v).
  uint8_t tileColourAt(float u, float v) {
    const uint8_t* level0 = textures.levelPixels(1, 0);
    return level0[size_t(std::min(int(v * 128), 127)) * 128 + size_t(std::min(int(u * 128), 127))];
  }

  testsupport::TempFolder folder;
  TerrainDatabase database;
  shapetest::RecordingSurface surface{64, 64};
  TerrainTextureGFX textures;
};

TEST_F(TextureChoiceTest, EveryOrientationShowsTheClassesOfItsQuarters) {
  const std::string name = "wsvr";
  // The fan's points at the corners of quarters 0 to 3 (positions of points 6, 8, 0, 2).
  const int cornerPosition[4] = {7, 5, 1, 3};
  std::vector<uint8_t> cell(128 * 128);
  for (int code = 0; code < 8; ++code) {
    const FanRecord* fan = textures.fanSet(code);
    terrain::transformTile(code, textures.levelPixels(1, 0), 128, cell.data(), 128);
    for (int q = 0; q < 4; ++q) {
      const uint8_t want = classColour(name[size_t(terrain::kQuarterLetter[code][q])]);
      // Drawn: the middle of the quarter lies halfway between the centre and the corner.
      const FanRecord& centre = fan[0];
      const FanRecord& corner = fan[cornerPosition[q]];
      EXPECT_EQ(tileColourAt((centre.u + corner.u) / 2, (centre.v + corner.v) / 2), want)
          << "code " << code << " quarter " << q;
      // Composed: the transformed tile's texel in the middle of the quarter.
      const int c = q == 1 || q == 3 ? 96 : 32, r = q == 0 || q == 1 ? 96 : 32;
      EXPECT_EQ(cell[size_t(r) * 128 + size_t(c)], want) << "code " << code << " quarter " << q;
    }
  }
}

TEST_F(TextureChoiceTest, TheModeDecidesTheFillAndTheOrientationTheCoordinates) {
  Grid grid(0, 0, &database);
  grid.setData(terrain::makeFlatGrid(7));
  GridSquare leaf;
  leaf.owner = &grid;
  leaf.shape = 1;  // 2 x 2 cells
  setTextureRef(leaf, 1, {1, 5});

  database.textureSetMode = 9;
  const FanRecord* records = textures.selectSquareTexture(leaf);
  EXPECT_EQ(records, textures.fanSet(5));
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"fill 1", "option 1", "texture"}));

  surface.calls.clear();
  database.textureSetMode = 5;
  textures.selectSquareTexture(leaf);
  // The colour after the fill mode, which may reset it.
  const std::vector<std::string> solid{"fill 0", "option 0", "colour 16"};
  EXPECT_EQ(surface.calls, solid);

  surface.calls.clear();
  database.textureSetMode = 2;
  textures.selectSquareTexture(leaf);
  EXPECT_TRUE(surface.calls.empty());

  // A leaf whose tile did not load is drawn solid; so is one without a texture.
  surface.calls.clear();
  database.textureSetMode = 9;
  setTextureRef(leaf, 1, {3, 0});
  textures.selectSquareTexture(leaf);
  EXPECT_EQ(surface.calls, solid);
  setTextureRef(leaf, 1, {2047, 0});
  EXPECT_NE(textures.selectSquareTexture(leaf), nullptr);
}

// A texture that is not square is refused: the composites read a tile's
// levels as squares, past the end of a 128 x 64 tile's texels.
TEST_F(TextureChoiceTest, ATextureThatIsNotSquareIsRefused) {
  for (const auto& [width, height] : {std::pair{128, 64}, {64, 128}, {256, 128}}) {
    terrain::MipDescription d;
    ASSERT_TRUE(terrain::mipPrepare(d, width, height, 0, -1));
    std::vector<uint8_t> file(terrain::mipFileSize(d));
    terrain::mipWrite(d, file.data(), terraintest::fixtureColourTable());
    terraintest::writeBytes(folder.file("oblong.bmp"), file);
    EXPECT_FALSE(textures.loadTextureFile(folder.file("oblong.bmp"), 3))
        << width << " x " << height;
    EXPECT_EQ(textures.bitmap(3), nullptr);
  }
}

TEST_F(TextureChoiceTest, LargeSquaresShowTheirPartOfTheGridTexture) {
  std::vector<GridSquare> block(kCoarseBlockSquares);  // outlives the grid that borrows it
  Grid grid(0, 0, &database);
  grid.setData(terrain::makeFlatGrid(7));
  grid.takeCoarseSquares(0, block.data(), nullptr);
  database.textureSetMode = 9;
  // Depth 2: squares of 32 cells; the one at samples (64, 32).
  GridSquare* square = grid.squareAt(2, 2, 1);
  ASSERT_NE(square, nullptr);
  const FanRecord* fan = textures.selectSquareTexture(*square);
  // Position 1 is point 0 (the low corner), position 5 point 8 (the high one).
  EXPECT_FLOAT_EQ(fan[1].u, 128.0f / 256);
  EXPECT_FLOAT_EQ(fan[1].v, 64.0f / 256);
  EXPECT_FLOAT_EQ(fan[5].u, 192.0f / 256);
  EXPECT_FLOAT_EQ(fan[5].v, 128.0f / 256);
  EXPECT_FLOAT_EQ(fan[0].u, 160.0f / 256);  // the centre
  // The grid has no texture of its own here: drawn solid.
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"fill 0", "option 0", "colour 16"}));
}

TEST_F(TextureChoiceTest, EqualArrangementsShareOneCompositeUntilBothRelease) {
  // Every leaf cell of the grid shows tile 1 ("wsvr") with code 4.
  GridData data = terrain::makeFlatGrid(7);
  data.tableLevels[0] = 1;
  data.tables[0].assign(64 * 64, terrain::placementEntry(1, 4));
  std::vector<GridSquare> coarse(kCoarseBlockSquares), fine(kFineBlockSquares);
  Grid grid(0, 0, &database);
  grid.setData(std::move(data));
  grid.takeCoarseSquares(0, coarse.data(), nullptr);
  grid.takeFineSquares(0, fine.data());

  GridSquare* first = grid.squareAt(5, 0, 0);  // 4 cells
  GridSquare* second = grid.squareAt(5, 7, 3);
  const uint16_t entry = textures.composeSquareTexture(*first);
  ASSERT_GT(entry, 2);
  EXPECT_EQ(textures.composeSquareTexture(*second), entry);
  EXPECT_EQ(database.textureEntry(entry).useCount, 2);
  EXPECT_EQ(database.textureEntry(entry).name, "wsvr4wsvr4wsvr4wsvr4");
  EXPECT_EQ(textureRefOf(*second, 1).index, entry);
  // Its level 0 holds the four leaves' tiles, each turned by code 4.
  const uint8_t* level0 = textures.levelPixels(entry, 0);
  for (int q = 0; q < 4; ++q) {
    const int c = q == 1 || q == 3 ? 48 : 16, r = q == 0 || q == 1 ? 48 : 16;
    EXPECT_EQ(level0[size_t(r) * 128 + size_t(c)],
              classColour("wsvr"[size_t(terrain::kQuarterLetter[4][q])]));
  }
  // A square of 8 cells is another arrangement; its smallest level is made
  // from the level before.
  GridSquare* larger = grid.squareAt(4, 1, 1);
  const uint16_t other = textures.composeSquareTexture(*larger);
  ASSERT_GT(other, 2);
  EXPECT_NE(other, entry);
  EXPECT_NE(textures.levelPixels(other, 4), nullptr);

  textures.releaseTexture(entry);
  EXPECT_NE(textures.bitmap(entry), nullptr);
  textures.releaseTexture(entry);
  EXPECT_EQ(textures.bitmap(entry), nullptr);
  EXPECT_EQ(database.textureEntry(entry).name, "");
  EXPECT_EQ(textures.findFreeTextureEntry(), entry);
  // Static tiles are never released.
  textures.releaseTexture(1);
  EXPECT_NE(textures.bitmap(1), nullptr);
  grid.releaseFineSquares();
  grid.releaseCoarseSquares();
}

TEST_F(TextureChoiceTest, GridTexturesGoIntoDynamicEntriesAndNeverIntoEntryZero) {
  const uint16_t entry = textures.loadGridTexture(folder.file("ssss.bmp"));
  EXPECT_EQ(entry, 3);
  EXPECT_TRUE(textures.isDynamic(entry));
  EXPECT_EQ(textures.loadGridTexture(folder.file("missing.bmp")), 0);
  // With every entry taken there is no place, and entry 0 stays empty.
  for (int k = 4; k < kTextureTableSize; ++k)
    ASSERT_EQ(textures.loadGridTexture(folder.file("ssss.bmp")), k);
  EXPECT_EQ(textures.loadGridTexture(folder.file("ssss.bmp")), 0);
  EXPECT_EQ(textures.bitmap(0), nullptr);
}

// The triangles of the visible leaves' fans: each fan's points less two.
int fanTriangles(const TerrainDatabase& database, int* fans) {
  int triangles = 0;
  *fans = 0;
  for (int k = 0; k < database.gridCount(); ++k) {
    const Grid& grid = *database.grid(k);
    for (const GridSquare* leaf = grid.firstLeaf(); leaf; leaf = leaf->nextLeaf) {
      if (!leaf->isVisible()) continue;
      int points = kFanPoints;
      for (uint32_t flag : {GridSquare::kOmitLower, GridSquare::kOmitLeft, GridSquare::kOmitRight,
                            GridSquare::kOmitUpper})
        if (leaf->omits(flag)) --points;
      triangles += points - 2;
      ++*fans;
    }
  }
  return triangles;
}

TEST(TerrainDrawTest, AGridDrawsEveryFanAsTrianglesAndNothingWithTheCameraUnlocked) {
  shapetest::RecordingSurface surface(320, 240);
  terraintest::DrawnTerrain terrain(&surface);
  // High above the middle, looking straight down: the grids are wholly in view.
  terrain.place(32768, 32768, 60000, 1.5707963f);
  EXPECT_EQ(terrain.frame(false), 0);
  EXPECT_TRUE(surface.polygons.empty());
  int fans = 0;
  const int32_t triangles = terrain.frame();
  ASSERT_GT(triangles, 0);
  EXPECT_EQ(triangles, fanTriangles(terrain.database, &fans));
  EXPECT_EQ(int32_t(surface.polygons.size()), triangles);  // none clipped away
  // Lower, over the hills: many leaves, some crossing the view's edges.
  terrain.place(50000, 45000, 1500, 0.6f);
  for (int k = 0; k < 6; ++k) terrain.frame();  // the level of detail settles
  surface.polygons.clear();
  const int32_t low = terrain.frame();
  EXPECT_EQ(low, fanTriangles(terrain.database, &fans));
  EXPECT_GT(fans, 16);
  EXPECT_GT(surface.polygons.size(), 0u);
  EXPECT_LE(int32_t(surface.polygons.size()), low);
  // Textured and fogged per vertex, unshaded; fog off again at the end.
  EXPECT_NE(std::find(surface.calls.begin(), surface.calls.end(), "fog 32"), surface.calls.end());
  EXPECT_EQ(std::find(surface.calls.begin(), surface.calls.end(), "shade 4"), surface.calls.end());
  auto lastFog = std::find_if(surface.calls.rbegin(), surface.calls.rend(),
                              [](const std::string& call) { return call.rfind("fog ", 0) == 0; });
  ASSERT_NE(lastFog, surface.calls.rend());
  EXPECT_EQ(*lastFog, "fog 8");
  EXPECT_EQ(surface.flags & GFXSurface::kClip, GFXSurface::kClip);  // as it was
}

TEST(TerrainDrawTest, ASoftwareViewLookingDownLeavesNoPixelUndrawn) {
  std::unique_ptr<GFXPalette> palette(
      GFXPalette::loadFile((testsupport::gameFolder() + "/data/skypal04.ppl").c_str()));
  ASSERT_NE(palette, nullptr);
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(160, 120, 8));
  surface->setPaletteAll(palette.get(), 1);
  terraintest::DrawnTerrain terrain(surface.get());
  constexpr uint8_t kUndrawn = 255;
  for (auto [x, y, z, pitch] :
       {std::tuple{32768, 32768, 3000, 1.5707963f}, std::tuple{20000, 41000, 800, 1.5707963f},
        std::tuple{40000, 20000, 300, 1.2f}}) {
    terrain.place(x, y, z, pitch);
    terrain.context->lock();
    surface->clear(kUndrawn);
    terrain.context->unlock();
    terrain.frame();
    terrain.frame();
    const GFXRenderStats& stats = GFXDeviceManager::renderStats();
    EXPECT_EQ(stats.polygonsRejected, 0);
    terrain.context->lock();
    int undrawn = 0;
    for (int row = 0; row < 120; ++row)
      for (int column = 0; column < 160; ++column)
        undrawn += surface->pixels[row * surface->stride + column] == kUndrawn;
    terrain.context->unlock();
    EXPECT_EQ(undrawn, 0) << "from " << x << ", " << y << ", " << z;
  }
}

}  // namespace

namespace {

TEST(TerrainDrawTest, FlightSetUpReadiesTheDrawingEvenWithoutItsTerrainFile) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder inside(folder.path());
  shapetest::RecordingSurface surface(64, 48, 1);  // a kind that shades per vertex
  QZ::PerspectiveCamera camera(RectI(0, 0, 64, 48), RectF(-1, 0.75f, 1, -0.75f), 1, 1000);
  QZ::LightSet lights;
  QZ::RenderContext context(&surface, &camera, &lights);
  SimTerrainView view;
  view.camera = &camera;
  view.surface = &surface;
  view.renderContext = &context;
  TerrainDatabase& database = terrainDatabase();
  const int32_t kind = database.fileKind;
  database.fileKind = kTrnFileHost;
  terrainSetFogRange(1, 2);
  EXPECT_FALSE(simTerrainSetup(2, &view));  // no "tunis.trn" here
  ASSERT_NE(database.renderer(), nullptr);
  EXPECT_EQ(terrainDrawing().fogStart, 5000.0f);
  EXPECT_EQ(terrainDrawing().fogEnd, 50000.0f);
  EXPECT_TRUE(terrainDrawing().shading);
  EXPECT_EQ(terrainDrawing().context, &context);
  EXPECT_EQ(terrainPointArray().camera(), &camera);
  EXPECT_NE(std::find(surface.calls.begin(), surface.calls.end(), "shade 4"), surface.calls.end());
  EXPECT_EQ(database.detail(), 5);
  EXPECT_EQ(database.textureSetMode, 9);
  database.releaseAll();
  database.fileKind = kind;
  terrainSetRenderContext(nullptr);
}

}  // namespace
