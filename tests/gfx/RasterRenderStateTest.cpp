#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/soft/LitTextureCache.h"
#include "gfx/soft/RenderState.h"
#include "gfx/soft/SpanSorter.h"
#include "tests/gfx/RasterTestSupport.h"

using soft::RenderState;

namespace {

constexpr int32_t kW = 32, kH = 24;

// A palette with 16 shade levels, 4 haze levels and tables whose entries
// tell which row they came from.
struct Palette {
  std::vector<uint8_t> shade = std::vector<uint8_t>(size_t(4 * 16 * 256));
  std::vector<uint8_t> haze = std::vector<uint8_t>(size_t(16 * 256));
  std::vector<uint8_t> blend = std::vector<uint8_t>(65536);
  soft::PaletteTables records[2];
  soft::PaletteView view;
  Palette() {
    for (size_t i = 0; i < shade.size(); ++i) shade[i] = uint8_t(i / 256 * 3 + i % 256);
    for (size_t i = 0; i < haze.size(); ++i) haze[i] = uint8_t(200 - i / 256);
    for (size_t i = 0; i < blend.size(); ++i) blend[i] = uint8_t(i / 256 + 1);
    records[0] = {7, shade.data(), haze.data(), blend.data()};
    records[1] = {9, shade.data(), haze.data(), blend.data()};
    view = {records, 2, 4, 4};
  }
};

struct Fixture {
  Palette palette;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kW * kH), 0);
  RenderState state;
  Fixture() { state.setTarget(pixels.data(), kW, kW, kH, &palette.view); }
  void vertex(float x, float y, float u = 0.5f, float v = 0.5f, int32_t key = 0) {
    const float xyq[3] = {x, y, 1.0f}, uv[2] = {u, v};
    state.addVertex(xyq, uv, nullptr, key);
  }
};

}  // namespace

TEST(RasterRenderState, SetterSequencesGiveTheirFillState) {
  struct Case {
    const char* name;
    std::function<void(RenderState&)> run;
    uint32_t state;
    bool triangles;
  };
  const std::vector<Case> cases = {
      {"initial", [](RenderState&) {}, 0, false},
      {"textured", [](RenderState& s) { s.setFillMode(1); }, 2, true},
      {"perspective", [](RenderState& s) { s.setFillMode(1), s.setTextureOption(1); }, 6, false},
      {"perspective before the fill mode",
       [](RenderState& s) { s.setTextureOption(1), s.setFillMode(1); }, 6, false},
      {"perspective off while the sorter quality is off",
       [](RenderState& s) { s.enableTextureOption(0), s.setFillMode(1), s.setTextureOption(1); }, 2,
       true},
      {"per-vertex shade", [](RenderState& s) { s.setShadeSource(4); }, 1, true},
      {"per-vertex fog", [](RenderState& s) { s.setFogSource(32); }, 8, true},
      // The fill mode starts unset (-1), which counts as a non-zero mode.
      {"constant shade", [](RenderState& s) { s.setShadeSource(2); }, 16, true},
      {"constant shade and fog", [](RenderState& s) { s.setShadeSource(2), s.setFogSource(16); },
       16, true},
      {"constant shade, solid", [](RenderState& s) { s.setFillMode(0), s.setShadeSource(2); }, 16,
       false},
      {"per-vertex shade, constant fog",
       [](RenderState& s) { s.setFogSource(16), s.setShadeSource(4); }, 1, true},
      // 34 and 36 keep the bits of whatever came before.
      {"shade then fog per vertex", [](RenderState& s) { s.setShadeSource(4), s.setFogSource(32); },
       1, true},
      {"fog then shade per vertex", [](RenderState& s) { s.setFogSource(32), s.setShadeSource(4); },
       8, true},
      {"transparency without texture", [](RenderState& s) { s.setTransparency(1); }, 64, false},
      {"solid mode clears transparency",
       [](RenderState& s) { s.setTransparency(1), s.setFillMode(1), s.setFillMode(0); }, 0, false},
      {"textured mode sets it again",
       [](RenderState& s) { s.setTransparency(1), s.setFillMode(0), s.setFillMode(1); }, 66, true},
      {"translucent", [](RenderState& s) { s.setAlphaSource(1); }, 32, false},
      {"alpha 2 is opaque", [](RenderState& s) { s.setAlphaSource(1), s.setAlphaSource(2); }, 0,
       false},
      {"alpha above 6 changes nothing",
       [](RenderState& s) { s.setAlphaSource(1), s.setAlphaSource(9); }, 32, false},
      {"wrapped perspective",
       [](RenderState& s) { s.setFillMode(1), s.setTextureOption(1), s.setTextureWrap(1); }, 134,
       false},
  };
  for (const Case& c : cases) {
    RenderState s;
    c.run(s);
    EXPECT_EQ(s.fillState(), c.state) << c.name;
    EXPECT_EQ(s.needsTriangles(), c.triangles) << c.name;
  }
}

TEST(RasterRenderState, VertexAcceptanceBounds) {
  struct Case {
    float x, y, u, v;
    bool accepted;
  };
  const Case cases[] = {{-0.5f, 0, 0, 0, true},
                        {-0.51f, 0, 0, 0, false},
                        {float(kW), float(kH), 0, 0, true},
                        {float(kW) + 0.01f, 0, 0, 0, false},
                        {0, -0.51f, 0, 0, false},
                        {1, 1, 1.0f, 1.0f, true},
                        {1, 1, 1.01f, 0, false},
                        {1, 1, 0, -0.01f, false},
                        {NAN, 1, 0, 0, false}};
  for (const Case& c : cases) {
    Fixture f;
    f.state.setFillMode(1);
    f.state.setTextureOption(1);
    f.vertex(c.x, c.y, c.u, c.v);
    EXPECT_EQ(!f.state.rejecting(), c.accepted) << c.x << "," << c.y << " uv " << c.u << "," << c.v;
  }
  Fixture solid;  // in solid mode texture coordinates are not checked
  solid.state.setFillMode(0);
  solid.vertex(1, 1, 5.0f, 5.0f);
  EXPECT_FALSE(solid.state.rejecting());
}

TEST(RasterRenderState, ConstantShadeAppliesToColoursSetAfterIt) {
  Fixture f;
  f.state.setFillMode(0);
  f.state.setShadeSource(2);
  f.state.setFillColorIndex(10, 7);
  const uint32_t before = f.state.fillColour();
  f.state.setShadeLevel(1.0f);
  EXPECT_EQ(f.state.fillColour(), before);  // unchanged until the colour is set again
  f.state.setFillColorIndex(10, 7);
  EXPECT_EQ(f.state.fillColour(), f.palette.shade[15 * 256 + 10]);
  EXPECT_EQ(before, f.palette.shade[10]);
  f.state.setShadeLevel(7.0f);  // clamped
  EXPECT_EQ(f.state.colourTable(), f.palette.shade.data() + 15 * 256);
}

TEST(RasterRenderState, FogLevelsOutsideTheUnitRangeAreClamped) {
  Fixture f;
  f.state.setFogSource(16);
  f.state.setFillColorIndex(3, 7);
  f.state.setFogLevel(2.5f);
  EXPECT_EQ(f.state.fogLevel(), 1.0f);
  EXPECT_EQ(f.state.colourTable(), f.palette.haze.data() + 15 * 256);
  f.state.setFogLevel(-3.0f);
  EXPECT_EQ(f.state.colourTable(), f.palette.haze.data());
  f.state.setShadeSource(2);  // shade and fog: the haze block inside the shade table
  f.state.setFogLevel(1.0f);
  EXPECT_EQ(f.state.colourTable(), f.palette.shade.data() + (3 << 12));
}

TEST(RasterRenderState, DepthModeSwitches) {
  RenderState s;
  s.setZMode(3);
  EXPECT_TRUE(s.sortedRouting());
  s.setZMode(3);
  EXPECT_EQ(s.depthMode(), 3);
  s.setZMode(-1);
  EXPECT_EQ(s.depthMode(), 3);
  EXPECT_TRUE(s.sortedRouting());
  s.setZMode(7);  // stored; the routing stays sorted
  EXPECT_EQ(s.depthMode(), 7);
  EXPECT_TRUE(s.sortedRouting());
  s.end3D();
  EXPECT_EQ(s.depthMode(), 0);
  EXPECT_FALSE(s.sortedRouting());
}

TEST(RasterRenderState, AShadedQuadIsSplitIntoTrianglesThatTileIt) {
  // Per-vertex shading needs triangles: the fourth vertex draws the first
  // triangle and the two share their diagonal through the fan key.
  for (int32_t mode : {0, 1}) {
    Fixture f;
    f.state.setFillMode(0);
    f.state.setShadeSource(4);
    f.state.setFillColorIndex(1, 7);
    f.state.begin3D();
    f.state.setZMode(mode);
    const float colour[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    const float quad[4][3] = {{2.5f, 1.25f, 1}, {29, 3, 1}, {27.5f, 22, 1}, {4, 20.75f, 1}};
    for (int i = 0; i < 4; ++i) {
      f.state.addVertex(quad[i], nullptr, colour, 10 + i);
      if (i == 3) {
        EXPECT_EQ(f.state.vertexCount(), 3);
        EXPECT_EQ(f.state.vertex(0).edgeKey, -1);  // the diagonal's key
        EXPECT_EQ(f.state.vertex(1).edgeKey, 12);
      }
    }
    f.state.drawPoly();
    f.state.end3D();
    std::vector<soft::ScreenVertex> v;
    for (auto& p : quad) v.push_back(rastertest::at(p[0], p[1]));
    const auto cover = rastertest::referenceCoverage(v.data(), 4, kW, kH);
    for (int32_t p = 0; p < kW * kH; ++p)
      ASSERT_EQ(f.pixels[size_t(p)] != 0, cover[size_t(p)] == 1)
          << "mode " << mode << " pixel " << p;
  }
}

TEST(RasterRenderState, APolygonBeyondTheVertexListIsRefused) {
  Fixture f;
  f.state.setFillMode(0);
  for (int i = 0; i < 100; ++i) {
    const double a = -2 * 3.14159265358979 * i / 100;
    f.vertex(float(16 + 10 * std::cos(a)), float(12 - 10 * std::sin(a)));
  }
  EXPECT_FALSE(f.state.rejecting());
  f.vertex(16, 12);
  EXPECT_TRUE(f.state.rejecting());
  EXPECT_EQ(f.state.vertexCount(), 100);
  f.state.drawPoly();
  for (uint8_t p : f.pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(f.state.vertexCount(), 0);
  EXPECT_FALSE(f.state.rejecting());
}

TEST(RasterRenderState, LitFillModeDrawsTheCurrentLitTextureBlock) {
  Fixture f;
  std::vector<uint8_t> texels(32 * 34, 5);
  soft::LitSource source;
  source.width = source.height = source.stride = 32;
  source.pixels[0] = texels.data();
  LightMap* map = lightMapAllocator().allocate(25);
  map->columns = map->rows = 5;
  map->originX = map->originY = 0;
  for (int i = 0; i < 25; ++i) map->cells[i] = 15 << 12;
  soft::litTextureCache().setNoise(0.0f);
  soft::litTextureCache().createLitTexture(32, 4, 4, 32, 0, 0, 3, map, &source, 0);
  for (int32_t mode : {0, 1}) {
    std::fill(f.pixels.begin(), f.pixels.end(), 0);
    f.state.setFillMode(2);
    f.state.setTextureOption(1);
    f.state.begin3D();
    f.state.setZMode(mode);
    f.vertex(1, 1, 0, 0);
    f.vertex(30, 2, 1, 0);
    f.vertex(3, 22, 0, 1);
    f.state.drawPoly();
    f.state.end3D();
    int drawn = 0;
    for (uint8_t p : f.pixels) {
      if (p == 0) continue;
      ++drawn;
      ASSERT_EQ(p, f.palette.shade[15 * 256 + 5]) << "mode " << mode;
    }
    EXPECT_GT(drawn, 200) << "mode " << mode;
  }
}

// A palette read without its shade, haze and blend tables still draws every
// polygon, plainly, on both paths, and never reads through a missing table.
TEST(RasterRenderState, APaletteWithoutTablesDrawsShadedFoggedAndBlendedPolygonsPlainly) {
  struct Case {
    const char* name;
    std::function<void(RenderState&)> set;
    bool textured;
  };
  const std::vector<Case> cases = {
      {"per-vertex shade", [](RenderState& s) { s.setShadeSource(4); }, false},
      {"per-vertex fog", [](RenderState& s) { s.setFogSource(32); }, false},
      {"blended", [](RenderState& s) { s.setAlphaSource(4); }, false},
      {"textured, constant shade", [](RenderState& s) { s.setShadeSource(2); }, true},
      {"textured, per-vertex shade", [](RenderState& s) { s.setShadeSource(4); }, true},
      {"textured, translucent", [](RenderState& s) { s.setAlphaSource(3); }, true},
  };
  std::vector<uint8_t> texels(size_t(32 * 34), 5);
  for (const Case& c : cases) {
    for (int32_t mode : {0, 1}) {
      soft::PaletteTables bare[1] = {{7, nullptr, nullptr, nullptr}};
      const soft::PaletteView view = {bare, 1, 4, 4};
      std::vector<uint8_t> pixels(size_t(kW * kH), 0);
      RenderState state;
      state.setTarget(pixels.data(), kW, kW, kH, &view);
      state.setFillMode(c.textured ? 1 : 0);
      state.setTexture({texels.data(), 32, 32, 7});
      c.set(state);
      state.setFillColorIndex(3, 7);
      state.begin3D();
      state.setZMode(mode);
      const float colour[4] = {0.5f, 1.0f, 1.0f, 1.0f};
      const float corners[3][3] = {{1, 1, 1}, {30, 2, 1}, {3, 22, 1}};
      const float uvs[3][2] = {{0, 0}, {1, 0}, {0, 1}};
      for (int i = 0; i < 3; ++i) state.addVertex(corners[i], uvs[i], colour, 0);
      state.drawPoly();
      state.end3D();
      int drawn = 0;
      for (uint8_t p : pixels) {
        if (p == 0) continue;
        ++drawn;
        ASSERT_EQ(p, c.textured ? 5 : 3) << c.name << ", mode " << mode;
      }
      EXPECT_GT(drawn, 200) << c.name << ", mode " << mode;
    }
  }
}

TEST(RasterRenderState, ASolidPolygonAfterAWrappedTextureIsDrawn) {
  for (int32_t mode : {0, 1}) {
    Fixture f;
    f.state.setFillMode(1);
    f.state.setTextureWrap(1);
    f.state.setFillMode(0);  // the wrap bit stays set
    f.state.setFillColorIndex(4, -1);
    f.state.begin3D();
    f.state.setZMode(mode);
    f.vertex(1, 1);
    f.vertex(30, 2);
    f.vertex(3, 22);
    f.state.drawPoly();
    f.state.end3D();
    int drawn = 0;
    for (uint8_t p : f.pixels) drawn += p != 0;
    EXPECT_GT(drawn, 200) << "mode " << mode;
  }
}
