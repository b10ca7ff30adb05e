// The surface base (nested locks, the RGB copy, describe) and the memory surface.

#include <gtest/gtest.h>

#include "gfx/GFXPalette.h"
#include "gfx/soft/SoftwareTable.h"
#include "tests/gfx/SurfaceTestPictures.h"

namespace {

using gfxtest::makeSurface;

// A surface kind that counts what reaches it.
class SpySurface : public GFXSurface {
 public:
  SpySurface() : GFXSurface(soft::softwareFunctionTable()) { width = height = 2; }
  bool setPalette(GFXPalette*, int32_t, int32_t, uint8_t) override { return true; }
  void refreshPalette() override {}
  void lockSurface(uint32_t mode) override {
    ++locks;
    lastMode = mode;
    pixels = store;
    stride = 4;
  }
  void unlockSurface() override {
    ++unlocks;
    pixels = nullptr;
    stride = 0;
  }
  void present() override { ++presents; }
  void copyFrom(GFXSurface*, const RectI*, const Point2I*) override {}
  int locks = 0, unlocks = 0, presents = 0;
  uint32_t lastMode = 99;
  uint8_t store[8] = {};
};

TEST(Surface, LocksNestAndOnlyTheOutermostPairReachesTheKind) {
  SpySurface s;
  s.lock(3);
  s.lock(0);
  EXPECT_EQ(s.locks, 1);
  EXPECT_EQ(s.lastMode, 3u);
  s.unlock();
  EXPECT_TRUE(s.isLocked());
  EXPECT_EQ(s.unlocks, 0);
  s.unlock();
  EXPECT_FALSE(s.isLocked());
  EXPECT_EQ(s.unlocks, 1);
  s.unlock();  // unmatched: nothing
  EXPECT_EQ(s.unlocks, 1);
  EXPECT_EQ(s.lockCount, 0);
}

TEST(Surface, AFreshSurfaceClipsToItsFirstTwoPixelsAndUpdateRectPresents) {
  SpySurface s;
  EXPECT_EQ(s.flags, GFXSurface::kClip);
  EXPECT_EQ(s.clipRect, RectI(0, 0, 1, 1));
  RectI r(0, 0, 0, 0);
  s.updateRect(&r);
  EXPECT_EQ(s.presents, 1);
}

TEST(Surface, CopyToRgb24WritesBlueGreenRedOnlyOnAMatch) {
  auto surface = makeSurface(3, 2);
  GFXPalette palette;
  palette.records[0].colours[1] = {10, 20, 30, 0};
  palette.records[0].colours[2] = {40, 50, 60, 0};
  GFXBitmap* pixels = surface->getBitmap();
  pixels->row(0)[0] = 1;
  pixels->row(1)[2] = 2;
  struct Case {
    int w, h, depth;
    bool palette;
    bool written;
  };
  const Case cases[] = {{3, 2, 24, true, true},
                        {4, 2, 24, true, false},
                        {3, 2, 8, true, false},
                        {3, 2, 24, false, false}};
  for (const Case& c : cases) {
    surface->setPaletteAll(c.palette ? &palette : nullptr, 1);
    std::unique_ptr<GFXBitmap> out(GFXBitmap::create(c.w, c.h, c.depth));
    std::memset(out->pixels, 0xAB, size_t(out->imageSize));
    surface->copyToRGB24(out.get());
    if (!c.written) {
      EXPECT_EQ(out->row(0)[0], 0xAB);
      continue;
    }
    EXPECT_EQ(out->row(0)[0], 30);
    EXPECT_EQ(out->row(0)[1], 20);
    EXPECT_EQ(out->row(0)[2], 10);
    EXPECT_EQ(out->row(1)[6], 60);
    EXPECT_EQ(out->row(1)[8], 40);
    EXPECT_EQ(out->row(1)[3], 0);  // colour 0 is black here
    EXPECT_FALSE(surface->isLocked());
  }
}

TEST(MemSurface, CreateGivesPaddedRowsWithASpareRowEachSide) {
  std::unique_ptr<GFXSurface> small(GFXMemSurface::create(10, 5, 8));
  GFXBitmap* bitmap = static_cast<GFXMemSurface*>(small.get())->getBitmap();
  EXPECT_EQ(bitmap->stride, 12);
  EXPECT_EQ(bitmap->pixels, bitmap->allocation + 12);
  EXPECT_EQ(bitmap->imageSize, 60u);
  EXPECT_EQ(small->clipRect, RectI(0, 0, 9, 4));
  EXPECT_EQ(small->pixels, nullptr);
  small->lock();
  EXPECT_EQ(small->pixels, bitmap->pixels);
  EXPECT_EQ(small->stride, 12);
  small->unlock();
  EXPECT_EQ(small->stride, 0);
  std::unique_ptr<GFXSurface> screen(GFXMemSurface::create(640, 480, 8));
  EXPECT_EQ(static_cast<GFXMemSurface*>(screen.get())->getBitmap()->stride, 640);
  EXPECT_EQ(GFXMemSurface::create(0, 5, 8), nullptr);
}

TEST(MemSurface, ASurfaceOverABitmapLeavesItUnlessHandedOver) {
  std::unique_ptr<GFXBitmap> kept(GFXBitmap::create(4, 4, 8));
  delete GFXMemSurface::fromBitmap(kept.get());
  kept->pixels[0] = 1;  // still there (AddressSanitizer would object otherwise)
  GFXBitmap* handed = GFXBitmap::create(4, 4, 8);
  auto* surface = static_cast<GFXMemSurface*>(GFXMemSurface::fromBitmap(handed));
  surface->setOwnsBitmap(1);
  delete surface;  // frees the bitmap: the leak checker sees no leak
  EXPECT_EQ(GFXMemSurface::fromBitmap(nullptr), nullptr);
}

TEST(MemSurface, CopyFromIsClippedAndKeepsTheSceneFlag) {
  auto source = makeSurface(4, 3);
  GFXBitmap* pixels = source->getBitmap();
  const char* rows[] = {"1234", "5678", "9abc"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) pixels->row(y)[x] = gfxtest::charPixel(rows[y][x]);
  auto target = makeSurface(5, 4);
  RectI clip(1, 1, 3, 3);
  target->setClipRect(&clip);
  target->setFlag(GFXSurface::kSceneDrawing);
  RectI from(0, 0, 3, 2);
  Point2I to(0, 0);
  target->lock();
  target->copyFrom(source.get(), &from, &to);
  target->unlock();
  EXPECT_PICTURE(target.get(), {".....", ".678.", ".abc.", "....."});
  EXPECT_EQ(target->flags, GFXSurface::kClip | GFXSurface::kSceneDrawing);
  EXPECT_FALSE(source->isLocked());
}

TEST(MemSurface, TheSoftwareTableHasEveryEntry) {
  GFXFunctionTable* table = soft::softwareFunctionTable();
  void (**entries)() = reinterpret_cast<void (**)()>(table);
  for (int i = 0; i < gfxentry::kCount; ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
  auto surface = makeSurface(2, 2);
  EXPECT_EQ(surface->getFunctionTable(), table);
  EXPECT_EQ(table->getFogSource(surface.get()), 8u);
}

}  // namespace
