// The software table's 3-D entries draw what the rasteriser draws when it is
// given the same target, palette and texture directly.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "gfx/soft/RenderState.h"

namespace {

struct Corner {
  float x, y, u, v;
};
const Corner kTriangle[3] = {{3.5f, 2.0f, 0.0f, 0.0f}, {58.0f, 9.0f, 1.0f, 0.0f}, {11.0f, 44.0f, 0.0f, 1.0f}};

std::unique_ptr<GFXBitmap> texture() {
  std::unique_ptr<GFXBitmap> b(GFXBitmap::create(32, 32, 8));
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) b->row(y)[x] = uint8_t(1 + (x * 7 + y * 3) % 200);
  return b;
}

TEST(Soft3DEntries, ATexturedTriangleThroughTheTableMatchesTheRasteriserDrawnDirectly) {
  GFXPalette palette;
  palette.setStandardColours();
  std::unique_ptr<GFXBitmap> tex = texture();

  // Through the drawing table of a memory surface.
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(64, 48, 8));
  ASSERT_NE(surface, nullptr);
  surface->setPaletteAll(&palette, 1);
  soft::renderState().reset();
  surface->lock();
  surface->clear(0);
  GFXFunctionTable* t = surface->functionTable;
  t->setFillMode(surface.get(), 1);
  t->setTexture(surface.get(), tex.get());
  t->setZMode(surface.get(), 0);
  surface->begin3D();
  for (const Corner& c : kTriangle) {
    const Point3F at{c.x, c.y, 1.0f};
    const float uv[2] = {c.u, c.v};
    t->addVertexTex(surface.get(), &at, uv, 0);
  }
  t->drawPoly(surface.get());
  surface->end3D();
  std::vector<uint8_t> throughTable(64 * 48);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) throughTable[size_t(y * 64 + x)] = surface->pixels[y * surface->stride + x];
  surface->unlock();

  // The rasteriser on its own, on a plain buffer.
  std::vector<soft::PaletteTables> records;
  for (int32_t i = 0; i < palette.recordCount; ++i) {
    const GFXPaletteRecord& r = palette.records[i];
    records.push_back({int32_t(r.id), r.shadeTable, r.hazeTable, r.blendTable});
  }
  const soft::PaletteView view{records.data(), int32_t(records.size()), int32_t(palette.shadeShift),
                               int32_t(palette.hazeLevels)};
  std::vector<uint8_t> direct(64 * 48, 0);
  soft::RenderState state;
  state.setTarget(direct.data(), 64, 64, 48, &view);
  state.setFillMode(1);
  state.setTexture({tex->pixels, tex->stride, tex->height, tex->paletteIndex});
  state.setZMode(0);
  state.begin3D();
  for (const Corner& c : kTriangle) {
    const float xyq[3] = {c.x, c.y, 1.0f};
    const float uv[2] = {c.u, c.v};
    state.addVertex(xyq, uv, nullptr, 0);
  }
  state.drawPoly();
  state.end3D();

  int drawn = 0;
  for (uint8_t p : direct) drawn += p != 0;
  EXPECT_GT(drawn, 500);
  EXPECT_EQ(throughTable, direct);
  EXPECT_EQ(t->getFogSource(surface.get()), 8u);
}

TEST(Soft3DEntries, AnUnlockedSurfaceDrawsNothing) {
  GFXPalette palette;
  palette.setStandardColours();
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(16, 16, 8));
  surface->setPaletteAll(&palette, 1);
  soft::renderState().reset();
  GFXFunctionTable* t = surface->functionTable;
  t->setFillMode(surface.get(), 0);
  t->setFillColorIndex(surface.get(), 9, 0xFFFFFFFFu);
  surface->begin3D();
  for (const Corner& c : kTriangle) {
    const Point3F at{c.x / 4, c.y / 4, 1.0f};
    t->addVertex(surface.get(), &at, 0);
  }
  t->drawPoly(surface.get());
  surface->end3D();
  EXPECT_EQ(soft::renderState().stats().polygonsDrawn, 0);
  surface->lock();
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) ASSERT_NE(surface->pixels[y * surface->stride + x], 9);
  surface->unlock();
}

}  // namespace
