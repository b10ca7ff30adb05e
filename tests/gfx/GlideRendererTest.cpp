// The Glide renderer against a recording board: the binding, the probe,
// the device's sizes, the texture ring, palette tables, state caches and
// lit textures on one and two units.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXDevice.h"
#include "gfx/GFXPalette.h"
#include "gfx/glide/GlideBinding.h"
#include "gfx/glide/GlideDevice.h"
#include "gfx/glide/GlideSurface.h"
#include "gfx/glide/LitEntryCache.h"
#include "gfx/glide/TextureMemory.h"
#include "gfx/soft/LightMapAllocator.h"
#include "tests/gfx/GlideFake.h"

namespace {

using glidetest::fake;

class GlideRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(glidetest::bindFake());
    glide::forgetProbe();
  }
  void TearDown() override {
    surface.reset();
    glidetest::unbindFake();
    glide::forgetProbe();
  }
  // Probes and opens a surface on the fake board.
  void open(int32_t units = 1) {
    fake().board.nTexelfx = units;
    GFXDeviceDesc d;
    ASSERT_TRUE(glide::describeGlideDevice(&d));
    surface.reset(glide::Surface::create(plat::WindowHandle{1}, 640, 480, true));
    ASSERT_NE(surface, nullptr);
    palette.setStandardColours();
    surface->setPaletteAll(&palette, 1);
    const RectI all(0, 0, 639, 479);
    surface->setClipRect(&all);
    fake().clear();
  }
  GFXFunctionTable* t() { return surface->functionTable; }

  GFXPalette palette;
  std::unique_ptr<glide::Surface> surface;
};

TEST_F(GlideRendererTest, BindingIsAllOrNothing) {
  for (const char* missing : {"grAlphaBlendFunction", "guTexCombineFunction"}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(glidetest::bindFake(missing));
    EXPECT_FALSE(glide::glideBound());
    EXPECT_EQ(glide::board().grCullMode, nullptr);
  }
  EXPECT_FALSE(glide::bindGlideLibrary("no-such-glide-library.so"));
  EXPECT_FALSE(glide::glideBound());
}

TEST_F(GlideRendererTest, UnbindingShutsTheBoardDownOnce) {
  glide::unloadGlideLibrary();
  glide::unloadGlideLibrary();
  EXPECT_EQ(fake().shutdowns, 1);
  EXPECT_FALSE(glide::glideBound());
}

TEST_F(GlideRendererTest, OurLibraryBindsAllItsFunctions) {
  glidetest::unbindFake();
  const std::string path = std::string(ULMARA_GAME_DIR) + "/" + glide::kLibraryName;
  ASSERT_TRUE(glide::bindGlideLibrary(path.c_str()));
  EXPECT_NE(glide::board().guTexCombineFunction, nullptr);
  glide::unloadGlideLibrary();
}

TEST_F(GlideRendererTest, TheProbeListsTheSizesTheBoardsMemoryAllows) {
  struct Case {
    int32_t type, fbRam, sli, sizes;
  } cases[] = {{0, 2, 0, 3}, {0, 4, 0, 4}, {0, 8, 0, 5}, {0, 2, 1, 4}, {0, 4, 1, 5}, {2, 8, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fbRam) + " MB, type " + std::to_string(c.type));
    ASSERT_TRUE(glidetest::bindFake());
    glide::forgetProbe();
    fake().board = {c.type, c.fbRam, 1, c.sli, {4, 0, 0}};
    GFXDeviceDesc d;
    ASSERT_TRUE(glide::describeGlideDevice(&d));
    EXPECT_EQ(d.modeCount, c.sizes);
    EXPECT_STREQ(d.name, "Glide");
    EXPECT_EQ(d.modes[2].width, 640);
  }
}

TEST_F(GlideRendererTest, NoBoardNoGlide) {
  fake().boards = 0;
  GFXDeviceDesc d;
  EXPECT_FALSE(glide::describeGlideDevice(&d));
}

TEST_F(GlideRendererTest, AFailedHardwareQueryUnbindsAndNothingOpensUnbound) {
  GFXDeviceDesc d;
  ASSERT_TRUE(glide::describeGlideDevice(&d));
  fake().queryFails = true;
  EXPECT_EQ(glide::Surface::create(plat::WindowHandle{1}, 640, 480, true), nullptr);
  EXPECT_FALSE(glide::glideBound());
  EXPECT_FALSE(glide::probed());
  EXPECT_EQ(glide::Surface::create(plat::WindowHandle{1}, 640, 480, true), nullptr);
}

TEST_F(GlideRendererTest, TheDeviceOpensTheNearestSizeAndFallsBackToItsOwn) {
  GFXDeviceDesc d;
  ASSERT_TRUE(glide::describeGlideDevice(&d));
  glide::Device device(plat::WindowHandle{1}, plat::WindowHandle{1});
  device.setFullScreen(1);
  ASSERT_TRUE(device.open(nullptr, 1));
  EXPECT_TRUE(fake().has("grSstWinOpen 7 0 0 0 2 1"));
  const Point2I wanted(1000, 700);
  EXPECT_TRUE(device.setResolution(&wanted));
  EXPECT_EQ(device.getSize().x, 1024);
  fake().refusedResolution = 8;
  const Point2I eight(800, 600);
  EXPECT_TRUE(device.setResolution(&eight));
  EXPECT_EQ(device.getSize().x, 1024);
  EXPECT_NE(device.getSurface(), nullptr);
  device.close();
  device.close();
  EXPECT_EQ(device.getSurface(), nullptr);
}

TEST_F(GlideRendererTest, LevelsOfDetail) {
  const glide::LodDescription a = glide::describeLevels(64, 32, 7);
  EXPECT_EQ(a.largeLod, 2);
  EXPECT_EQ(a.smallLod, 7);
  EXPECT_EQ(a.aspect, 2);
  const glide::LodDescription b = glide::describeLevels(8, 64, 1);
  EXPECT_EQ(b.largeLod, 2);
  EXPECT_EQ(b.smallLod, 2);
  EXPECT_EQ(b.aspect, 6);
}

TEST_F(GlideRendererTest, TheRingKeepsTexturesOffTwoMegabyteBoundariesAndWraps) {
  fake().textureMemoryBytes = 4u << 20;
  glide::TextureMemory memory(1);
  GFXTextureResidency r;
  auto place = [&](int32_t side) {
    const glide::LodDescription lod = glide::describeLevels(side, side, 1);
    r.largeLod = lod.largeLod;
    r.smallLod = lod.smallLod;
    r.aspect = lod.aspect;
    r.format = glide::TextureMemory::kFormatAp88;
    r.stamp = memory.stamp();
    memory.allocate(0, &r);
    return r;
  };
  // 2 MB - 16 KB used: a 32 KB texture (128 x 128 x 2) goes to 2 MB.
  for (int i = 0; i < 15; ++i) place(256);
  for (int i = 0; i < 3; ++i) place(128);
  place(64);
  place(64);
  EXPECT_EQ(memory.unit(0).next, (2u << 20) - 16384u);
  const GFXTextureResidency atBoundary = place(128);
  EXPECT_EQ(atBoundary.address, 2u << 20);
  // Up to 32 KB below the end; a 32 KB texture that would end exactly at
  // the end wraps.
  for (int i = 0; i < 15; ++i) place(256);
  const GFXTextureResidency old = place(128);
  place(128);
  EXPECT_EQ(memory.unit(0).next, (4u << 20) - 32768u);
  const GFXTextureResidency wrapped = place(128);
  EXPECT_EQ(wrapped.generation, 1u);
  EXPECT_EQ(wrapped.address, 0u);
  // The ring has not come back to the older ones yet.
  EXPECT_TRUE(memory.isCurrent(0, old));
  EXPECT_TRUE(memory.isCurrent(0, atBoundary));
  while (memory.unit(0).generation == 1) place(256);
  EXPECT_FALSE(memory.isCurrent(0, old));
  EXPECT_TRUE(memory.isCurrent(0, place(64)));
  memory.reset();
  EXPECT_FALSE(memory.isCurrent(0, r));
}

TEST_F(GlideRendererTest, TexturesDownloadOnceAndTablesOnlyForANewPaletteId) {
  open();
  std::unique_ptr<GFXBitmap> texture(GFXBitmap::create(64, 64, 8));
  t()->setFillMode(surface.get(), 1);
  for (int i = 0; i < 3; ++i) {
    t()->setTexture(surface.get(), texture.get());
    const Point3F corners[3] = {{10, 10, 1}, {100, 10, 1}, {100, 100, 1}};
    const float uv[2] = {0, 0}, colour[5] = {0, 1, 1, 1, 1};
    for (const Point3F& c : corners) t()->addVertexFull(surface.get(), &c, uv, colour, 0);
    t()->drawPoly(surface.get());
  }
  EXPECT_EQ(fake().count("grTexDownloadMipMap"), 1);
  EXPECT_EQ(fake().count("grTexDownloadTable"), 0);  // the surface sent record 0 already
  EXPECT_EQ(fake().count("grDrawPolygonVertexList"), 3);
  palette.recordCount = 2;
  palette.records[1] = palette.records[0];
  palette.records[1].id = 7;
  texture->paletteIndex = 7;
  t()->setTexture(surface.get(), texture.get());
  const Point3F p(1, 1, 1);
  const float uv[2] = {0, 0}, colour[5] = {0, 1, 1, 1, 1};
  for (int i = 0; i < 3; ++i) t()->addVertexFull(surface.get(), &p, uv, colour, 0);
  t()->drawPoly(surface.get());
  EXPECT_EQ(fake().count("grTexDownloadTable"), 1);
}

// Wrapping belongs to the texture it is asked for after: the clouds' wrap
// must not reach the terrain's textures or the 2-D bitmaps drawn after them.
TEST_F(GlideRendererTest, TexturesAreClampedUnlessWrapIsAskedForAfterThem) {
  open();
  std::unique_ptr<GFXBitmap> clouds(GFXBitmap::create(64, 64, 8)),
      terrain(GFXBitmap::create(64, 64, 8)), picture(GFXBitmap::create(16, 16, 8));
  // The clamp mode in force at each polygon drawn.
  const auto modesAtDraws = [] {
    std::vector<std::string> modes;
    std::string mode = "?";
    for (const std::string& call : fake().calls) {
      if (call.rfind("grTexClampMode 0 ", 0) == 0) mode = call.substr(17);
      if (call.rfind("grDrawPolygonVertexList", 0) == 0) modes.push_back(mode);
    }
    return modes;
  };
  const auto polygon = [&](GFXBitmap* texture, bool wrap) {
    t()->setTexture(surface.get(), texture);
    if (wrap) t()->setTextureWrap(surface.get(), 1);
    const Point3F corners[3] = {{10, 10, 1}, {100, 10, 1}, {100, 100, 1}};
    const float uv[2] = {0, 0}, colour[5] = {0, 1, 1, 1, 1};
    for (const Point3F& c : corners) t()->addVertexFull(surface.get(), &c, uv, colour, 0);
    t()->drawPoly(surface.get());
  };
  t()->setFillMode(surface.get(), 1);
  fake().clear();
  polygon(terrain.get(), false);  // clamped from the window's opening: nothing sent
  polygon(clouds.get(), true);
  polygon(terrain.get(), false);
  polygon(terrain.get(), false);
  polygon(clouds.get(), true);
  const Point2I at(0, 0);
  t()->drawBitmap(surface.get(), picture.get(), &at, 0);
  EXPECT_EQ(modesAtDraws(), (std::vector<std::string>{"?", "0 0", "1 1", "1 1", "0 0", "1 1"}));
  EXPECT_EQ(fake().count("grTexClampMode"), 4);
}

TEST_F(GlideRendererTest, StateEntriesSendOnlyChanges) {
  open();
  t()->setFogSource(surface.get(), 16);
  t()->setFogSource(surface.get(), 16);
  EXPECT_EQ(fake().count("grFogMode"), 1);
  t()->setAlphaSource(surface.get(), 1);
  t()->setConstantAlpha(surface.get(), 0.5f);
  t()->setAlphaSource(surface.get(), 1);
  EXPECT_EQ(fake().calls.back(), "grConstantColorValue 0x7f000000");
  t()->setAlphaSource(surface.get(), 2);
  EXPECT_EQ(fake().count("grConstantColorValue 0xff000000"), 1);
  t()->setAlphaSource(surface.get(), 4);
  palette.records[0].colours[9] = {10, 20, 30, 128};
  t()->setFillColorIndex(surface.get(), 9, 0);
  EXPECT_EQ(fake().calls.back(), "grConstantColorValue 0x800a141e");
  fake().clear();
  t()->setZMode(surface.get(), 7);
  EXPECT_TRUE(fake().calls.empty());
  t()->setZMode(surface.get(), 1);
  EXPECT_TRUE(fake().has("grDepthBufferFunction 3"));
  EXPECT_TRUE(fake().has("grDepthMask 1"));
}

TEST_F(GlideRendererTest, APolygonTakesAtMost8192Vertices) {
  open();
  const Point3F p(5, 5, 1);
  for (int i = 0; i < 8193; ++i) t()->addVertex(surface.get(), &p, 0);
  EXPECT_EQ(glide::renderState().vertexCount, 8192);
  EXPECT_EQ(glide::renderState().verticesRefused, 1);
  t()->drawPoly(surface.get());
  EXPECT_TRUE(
      fake().has("grDrawPolygonVertexList 8192 (786437 786437 0 0) (786437 786437 0 0) "
                 "(786437 786437 0 0) (786437 786437 0 0)"));
  glide::renderState().verticesRefused = 0;
}

TEST_F(GlideRendererTest, BitmapsArePaddedToPowersOfTwoAndScaled) {
  open();
  std::unique_ptr<GFXBitmap> b(GFXBitmap::create(100, 50, 8));
  const Point2I at(0, 0);
  t()->drawBitmap(surface.get(), b.get(), &at, 0);
  // 128 x 64: s = u x 2, so the right edge is at s = 200.
  EXPECT_TRUE(
      fake().has("grDrawPolygonVertexList 4 (0 0 0 0) (100 0 200 0) (100 50 200 100) "
                 "(0 50 0 100)"));
  EXPECT_TRUE(fake().has("grTexDownloadMipMap 0 0 3 1 1 2 5"));
  fake().clear();
  t()->drawBitmap(surface.get(), b.get(), &at, 3);
  EXPECT_EQ(fake().count("grTexDownloadMipMap"), 0);
  EXPECT_TRUE(
      fake().has("grDrawPolygonVertexList 4 (0 0 200 100) (100 0 0 100) (100 50 0 0) "
                 "(0 50 200 0)"));
}

TEST_F(GlideRendererTest, LargeBitmapsAreDrawnInTiles) {
  open();
  std::unique_ptr<GFXBitmap> b(GFXBitmap::create(640, 300, 8));
  const Point2I at(0, 0);
  t()->drawBitmap(surface.get(), b.get(), &at, 0);
  EXPECT_EQ(fake().count("grDrawPolygonVertexList"), 6);
  EXPECT_TRUE(
      fake().has("grDrawPolygonVertexList 4 (512 256 0 0) (640 256 256 0) "
                 "(640 300 256 88) (512 300 0 88)"));
}

TEST_F(GlideRendererTest, LitPolygonsTakeOnePassOnTwoUnitsAndTwoOnOne) {
  for (int32_t units : {1, 2}) {
    SCOPED_TRACE(units);
    surface.reset();
    open(units);
    std::unique_ptr<GFXBitmap> source(GFXBitmap::create(64, 64, 8));
    LightMap* map = lightMapAllocator().allocate(25);
    map->columns = map->rows = 5;
    map->originX = map->originY = 0;
    t()->createLitTexture(surface.get(), 64, 1, 2, 64, 0, 0, 4, map, source.get(), 0);
    glide::LitEntry* e = glide::litEntryCache()->current;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->exactFit);
    EXPECT_EQ(e->lightWidth, 8);
    EXPECT_FLOAT_EQ(e->lightSScale, 128.0f);
    EXPECT_FLOAT_EQ(e->lightSOffset, 16.0f);
    t()->setFillMode(surface.get(), 2);
    for (int i = 0; i < 2; ++i) {
      const Point3F corners[3] = {{10, 10, 1}, {100, 10, 1}, {100, 100, 1}};
      const float uv[2] = {0.5f, 0.5f}, colour[5] = {0, 1, 1, 1, 1};
      for (const Point3F& c : corners) t()->addVertexFull(surface.get(), &c, uv, colour, 0);
      t()->drawPoly(surface.get());
    }
    EXPECT_EQ(fake().count("grDrawPolygonVertexList"), units == 2 ? 2 : 4);
    // The light map and the source each went to the board once.
    EXPECT_EQ(fake().count("grTexDownloadMipMap"), 2);
    EXPECT_TRUE(t()->findLitTexture(surface.get(), 1, 2));
    t()->flushTextureCache(surface.get());
    EXPECT_FALSE(t()->findLitTexture(surface.get(), 1, 2));
    // Without a current entry a lit polygon draws nothing.
    fake().clear();
    const Point3F p(1, 1, 1);
    const float uv[2] = {0, 0}, colour[5] = {0, 1, 1, 1, 1};
    for (int i = 0; i < 3; ++i) t()->addVertexFull(surface.get(), &p, uv, colour, 0);
    t()->drawPoly(surface.get());
    EXPECT_EQ(fake().count("grDrawPolygonVertexList"), 0);
  }
}

TEST_F(GlideRendererTest, TheLeastRecentlyUsedEntryIsReused) {
  glide::LitEntryCache cache(5, 4);  // three usable entries
  for (uint32_t k = 1; k <= 3; ++k) {
    glide::LitEntry* e = cache.take();
    e->key1 = k;
    cache.file(e);
  }
  ASSERT_NE(cache.find(1, 0), nullptr);
  glide::LitEntry* reused = cache.take();
  EXPECT_EQ(reused->key1, 2u);
  EXPECT_EQ(cache.find(2, 0), nullptr);
  EXPECT_NE(cache.find(1, 0), nullptr);
}

TEST_F(GlideRendererTest, TheScreenshotReadsTheFrontBufferAsFiveSixFive) {
  open();
  fake().frontWidth = 640;
  fake().front.assign(640 * 480, 0);
  fake().front[640 * 2 + 3] = uint16_t(31 << 11 | 63 << 5 | 0);
  std::unique_ptr<GFXBitmap> shot(GFXBitmap::create(640, 480, 24));
  surface->copyToRGB24(shot.get());
  EXPECT_EQ(shot->row(2)[9], 0);     // blue
  EXPECT_EQ(shot->row(2)[10], 252);  // green
  EXPECT_EQ(shot->row(2)[11], 248);  // red
  EXPECT_TRUE(fake().has("grLfbLock 0 0 0 0 1 20"));
  std::unique_ptr<GFXBitmap> wrong(GFXBitmap::create(800, 600, 24));
  fake().clear();
  surface->copyToRGB24(wrong.get());
  EXPECT_EQ(fake().count("grLfbLock"), 0);
}

TEST_F(GlideRendererTest, ATintOfZeroDrawsNothing) {
  open();
  const float red[3] = {1, 0, 0};
  surface->setColorParam(red, 0.0f);
  surface->present();
  EXPECT_EQ(fake().count("grDrawPolygonVertexList"), 0);
  EXPECT_TRUE(fake().has("grBufferSwap 1"));
  surface->setColorParam(red, -0.25f);
  surface->present();
  EXPECT_EQ(fake().count("grDrawPolygonVertexList"), 1);
}

}  // namespace
