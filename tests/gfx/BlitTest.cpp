// Bitmap blits of the software table: plain, clipped, mirrored, transparent,
// remapped, translucent and stretched.

#include <gtest/gtest.h>

#include <random>

#include "gfx/GFXPalette.h"
#include "tests/gfx/SurfaceTestPictures.h"

namespace {

using gfxtest::bitmapOf;
using gfxtest::makeSurface;
using gfxtest::Picture;
using gfxtest::pictureOf;

struct Locked {
  GFXSurface* s;
  explicit Locked(GFXSurface* surface) : s(surface) { s->lock(); }
  ~Locked() { s->unlock(); }
};

// Record 0 (id 0) remaps v to v + 20; record 1 (id 7) remaps v to v + 10.
// Both blend as source + destination.
struct TestPalette {
  GFXPalette palette;
  uint8_t remapFirst[256], remapSeven[256];
  std::vector<uint8_t> blend = std::vector<uint8_t>(65536);
  TestPalette() {
    for (int v = 0; v < 256; ++v) {
      remapFirst[v] = uint8_t(v + 20);
      remapSeven[v] = uint8_t(v + 10);
    }
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) blend[s * 256 + d] = uint8_t(s + d);
    palette.recordCount = 2;
    palette.records[0].id = 0;
    palette.records[0].remapTable = remapFirst;
    palette.records[0].blendTable = blend.data();
    palette.records[1].id = 7;
    palette.records[1].remapTable = remapSeven;
    palette.records[1].blendTable = blend.data();
  }
  ~TestPalette() {
    for (GFXPaletteRecord& r : palette.records) r.remapTable = r.blendTable = nullptr;
  }
};

TEST(Blit, ClippedAtTheUpperLeftDrawsTheLowerRightPart) {
  auto surface = makeSurface(20, 20);
  RectI clip(0, 0, 639, 479);
  surface->setClipRect(&clip);
  Picture rows(16, std::string(16, '1'));
  for (int i = 0; i < 16; ++i) rows[4][i] = rows[i][4] = '2';  // the first row and column that show
  auto bitmap = bitmapOf(rows);
  Locked l(surface.get());
  Point2I at(-4, -4);
  surface->drawBitmap(bitmap.get(), &at);
  EXPECT_EQ(surface->lastRect, RectI(0, 0, 11, 11));
  Picture p = pictureOf(surface.get());
  EXPECT_EQ(p[0], "222222222222........");
  EXPECT_EQ(p[5], "211111111111........");
  EXPECT_EQ(p[11], "211111111111........");
  EXPECT_EQ(p[12], "....................");
}

TEST(Blit, RegionsClipAtEachEdgeOfTheClipRectangle) {
  auto bitmap = bitmapOf({"123", "456", "789"});
  struct Case {
    Point2I at;
    Picture want;
    RectI last;
  };
  const Case cases[] = {
      {{2, 1}, {"......", "..123.", "..456.", "..789.", "......"}, {2, 1, 4, 3}},
      {{-1, 1}, {"......", ".3....", ".6....", ".9....", "......"}, {1, 1, 1, 3}},  // left
      {{3, 1}, {"......", "...12.", "...45.", "...78.", "......"}, {3, 1, 4, 3}},   // right
      {{2, -1}, {"......", "..789.", "......", "......", "......"}, {2, 1, 4, 1}},  // top
      {{2, 2}, {"......", "......", "..123.", "..456.", "......"}, {2, 2, 4, 3}},   // bottom
  };
  for (const Case& c : cases) {
    auto surface = makeSurface(6, 5);
    RectI clip(1, 1, 4, 3);
    surface->setClipRect(&clip);
    Locked l(surface.get());
    surface->drawBitmap(bitmap.get(), &c.at);
    EXPECT_PICTURE(surface.get(), c.want);
    EXPECT_EQ(surface->lastRect, c.last);
  }
}

TEST(Blit, MirrorReflectsAboutTheWholeBitmap) {
  auto row = bitmapOf({"123"});
  auto surface = makeSurface(3, 1);
  {
    Locked l(surface.get());
    Point2I at(0, 0);
    surface->drawBitmap(row.get(), &at, 1);
  }
  EXPECT_PICTURE(surface.get(), {"321"});

  auto bitmap = bitmapOf({"1234", "5678", "9abc"});
  const RectI region(1, 0, 2, 1);  // "23" / "67"
  struct Case {
    uint32_t mirror;
    Picture want;
  };
  const Case cases[] = {
      {0, {"23", "67"}},
      {1, {"32", "76"}},  // columns 3-1-1 = 2 and 1 of the whole bitmap: "3","2"
      {2, {"ab", "67"}},  // rows 2 and 1
      {3, {"ba", "76"}},
  };
  for (const Case& c : cases) {
    auto target = makeSurface(2, 2);
    Locked l(target.get());
    Point2I at(0, 0);
    target->drawBitmapRegion(bitmap.get(), &region, &at, c.mirror);
    EXPECT_PICTURE(target.get(), c.want);
  }
}

TEST(Blit, PixelRulesByModeAndPaletteId) {
  TestPalette colours;
  struct Case {
    uint32_t flags;
    int32_t paletteId;
    bool palette;
    std::string want;
  };
  // Destination 1 2 3 4; source 0 1 2 5.
  const Case cases[] = {
      {0, -1, true, "0125"},  // id -1, opaque: copied unchanged even with a palette
      {0, 7, true, "abcf"},   // remapped through record 7: v + 10
      {0, 3, true, "klmp"},   // no record 3: the first record, v + 20
      {1, -1, true, "1125"},  // transparent: 0 leaves the destination
      {1, 7, true, "1bcf"},   // transparent remapped: the test is on the source index
      {4, -1, true, "1359"},  // translucent: source + destination, 0 blended too
      {5, 7, true, "1359"},
      {4, -1, false, "0125"},   // translucent without a palette: copied opaque
      {0x40, 7, true, "abcf"},  // bits outside the mode mask do not matter
  };
  for (const Case& c : cases) {
    auto bitmap = bitmapOf({"0125"});
    bitmap->flags |= c.flags;
    bitmap->paletteIndex = c.paletteId;
    auto surface = makeSurface(4, 1);
    if (c.palette) surface->setPaletteAll(&colours.palette, 1);
    Locked l(surface.get());
    for (int x = 0; x < 4; ++x) surface->pixels[x] = uint8_t(x + 1);
    Point2I at(0, 0);
    surface->drawBitmap(bitmap.get(), &at);
    std::string got;
    for (int x = 0; x < 4; ++x) got += gfxtest::pixelChar(surface->pixels[x]);
    EXPECT_EQ(got, c.want == "0125" ? ".125" : c.want)
        << "flags " << c.flags << " id " << c.paletteId;
  }
}

TEST(Blit, StretchDoublesAndHalves) {
  auto small = bitmapOf({"12", "34"});
  auto up = makeSurface(4, 4);
  {
    Locked l(up.get());
    Point2I at(0, 0), extent(4, 4);
    up->drawBitmapStretch(small.get(), &at, &extent);
    EXPECT_EQ(up->lastRect, RectI(0, 0, 3, 3));
  }
  EXPECT_PICTURE(up.get(), {"1122", "1122", "3344", "3344"});

  auto big = bitmapOf({"1234", "5678", "9abc", "defg"});
  auto down = makeSurface(2, 2);
  {
    Locked l(down.get());
    Point2I at(0, 0), extent(2, 2);
    down->drawBitmapStretch(big.get(), &at, &extent);
  }
  EXPECT_PICTURE(down.get(), {"13", "9b"});

  auto mirrored = makeSurface(4, 4);
  {
    Locked l(mirrored.get());
    Point2I at(0, 0), extent(4, 4);
    mirrored->drawBitmapStretch(small.get(), &at, &extent, 3);
  }
  EXPECT_PICTURE(mirrored.get(), {"4433", "4433", "2211", "2211"});
}

// A clipped stretch draws exactly the part of the unclipped picture that lies
// inside the clip rectangle, for every mirror mode, every edge and every rule.
TEST(Blit, ClippedStretchMatchesTheUnclippedPicture) {
  TestPalette colours;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> side(1, 9), extentSide(1, 23), offset(-6, 10), pick(0, 3);
  for (int i = 0; i < 600; ++i) {
    int bw = side(random), bh = side(random);
    Picture rows(bh, std::string(bw, '.'));
    for (auto& r : rows)
      for (char& ch : r) ch = gfxtest::pixelChar(uint8_t(1 + random() % 9));
    auto bitmap = bitmapOf(rows);
    const uint32_t flagsByRule[] = {0, 1, 4, 0};
    int rule = pick(random);
    bitmap->flags |= flagsByRule[rule];
    bitmap->paletteIndex = rule == 3 ? 7 : -1;
    const uint32_t mirror = uint32_t(pick(random));
    Point2I at(offset(random), offset(random)), extent(extentSide(random), extentSide(random));
    auto whole = makeSurface(40, 40), clipped = makeSurface(40, 40);
    whole->setPaletteAll(&colours.palette, 1);
    clipped->setPaletteAll(&colours.palette, 1);
    RectI clip(offset(random) + 6, offset(random) + 6, 0, 0);
    clip.x1 = clip.x0 + extentSide(random);
    clip.y1 = clip.y0 + extentSide(random);
    clipped->setClipRect(&clip);
    {
      Locked a(whole.get()), b(clipped.get());
      for (GFXSurface* s :
           {static_cast<GFXSurface*>(whole.get()), static_cast<GFXSurface*>(clipped.get())})
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < 40; ++x) s->pixels[y * s->stride + x] = uint8_t((x + y) % 3);
      Point2I shifted(at.x + 10, at.y + 10);
      whole->drawBitmapStretch(bitmap.get(), &shifted, &extent, mirror);
      clipped->drawBitmapStretch(bitmap.get(), &shifted, &extent, mirror);
    }
    Picture w = pictureOf(whole.get()), c = pictureOf(clipped.get());
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1;
        char want = inside ? w[y][x] : gfxtest::pixelChar(uint8_t((x + y) % 3));
        ASSERT_EQ(c[y][x], want) << "case " << i << " at " << x << "," << y << " mirror " << mirror
                                 << " bitmap " << bw << "x" << bh << " at " << at.x + 10 << ","
                                 << at.y + 10 << " extent " << extent.x << "x" << extent.y
                                 << " clip " << clip.x0 << "," << clip.y0 << "-" << clip.x1 << ","
                                 << clip.y1;
      }
    }
  }
}

TEST(Blit, NothingIsDrawnForBadBitmapsOrExtents) {
  auto surface = makeSurface(4, 4);
  Locked l(surface.get());
  auto bitmap = bitmapOf({"11", "11"});
  Point2I at(0, 0), zero(0, 3), negative(-2, 2), huge(1 << 20, 4), extentOne(1, 1);
  surface->drawBitmapStretch(bitmap.get(), &at, &zero);
  surface->drawBitmapStretch(bitmap.get(), &at, &negative);
  surface->drawBitmapStretch(bitmap.get(), &at, &huge);
  Point2I farAway(INT32_MAX, INT32_MIN);
  RectI wide(INT32_MIN, 0, INT32_MAX, 1);
  surface->drawBitmap(bitmap.get(), &farAway);
  surface->drawBitmapRegion(bitmap.get(), &wide, &at);
  surface->drawBitmapStretch(bitmap.get(), &farAway, &extentOne);
  bitmap->bitDepth = 24;
  surface->drawBitmap(bitmap.get(), &at);
  surface->drawBitmap(nullptr, &at);
  EXPECT_PICTURE(surface.get(), {"....", "....", "....", "...."});
}

TEST(Blit, BlitsOnAnUnlockedSurfaceDrawNothing) {
  auto surface = makeSurface(2, 2);
  auto bitmap = bitmapOf({"11", "11"});
  Point2I at(0, 0), extent(2, 2);
  surface->drawBitmap(bitmap.get(), &at);
  surface->drawBitmapStretch(bitmap.get(), &at, &extent);
  EXPECT_PICTURE(surface.get(), {"..", ".."});
}

}  // namespace
