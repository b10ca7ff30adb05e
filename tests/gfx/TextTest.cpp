// The text entries: glyph placement, advances, alignment in a box and fitting to it.

#include <gtest/gtest.h>

#include "gfx/GFXFont.h"
#include "tests/gfx/SurfaceTestPictures.h"

namespace {

using gfxtest::makeSurface;

struct Locked {
  GFXSurface* s;
  explicit Locked(GFXSurface* surface) : s(surface) { s->lock(); }
  ~Locked() { s->unlock(); }
};

// 'A' 2 x 3 of colour 1, 'B' 3 x 3 of colour 2, 'C' 1 x 2 of colour 3
// shifted down by 1; baseline 1, spacing 1.
std::unique_ptr<GFXFont> smallFont() {
  auto font = std::make_unique<GFXFont>();
  EXPECT_TRUE(font->setCounts(3, 'A', 3));
  EXPECT_TRUE(font->glyphSheets.setCount(1, 0, false));
  GFXBitmap* sheet = GFXBitmap::create(8, 3, 8);
  font->glyphSheets.bitmaps[0] = sheet;
  const struct {
    uint8_t x, w, h;
    int8_t offset;
    uint8_t colour;
  } glyphs[3] = {{0, 2, 3, 0, 1}, {2, 3, 3, 0, 2}, {5, 1, 2, 1, 3}};
  for (int i = 0; i < 3; ++i) {
    font->glyphs[i] = {0, glyphs[i].x, 0, glyphs[i].w, glyphs[i].h, glyphs[i].offset, {0, 0}};
    font->characterMap[i] = int16_t(i);
    for (int y = 0; y < glyphs[i].h; ++y)
      for (int x = 0; x < glyphs[i].w; ++x) sheet->row(y)[glyphs[i].x + x] = glyphs[i].colour;
  }
  font->height = 3;
  font->width = 4;
  font->baseline = 1;
  font->spacing = 1;
  return font;
}

TEST(Text, GlyphsSitOnTheBaselineAndAdvanceByTheirWidth) {
  auto font = smallFont();
  auto surface = makeSurface(10, 6);
  Locked l(surface.get());
  Point2I at(1, 1);
  EXPECT_EQ(surface->drawText(font.get(), &at, "ABC"), 8);
  EXPECT_EQ(surface->lastRect, RectI(1, 1, 8, 4));
  EXPECT_PICTURE(surface.get(), {"..........", ".11.222...", ".11.222...", ".11.222.3.",
                                 "........3.", ".........."});
}

TEST(Text, AnEmptyStringDrawsNothing) {
  auto font = smallFont();
  auto surface = makeSurface(4, 4);
  Locked l(surface.get());
  Point2I at(0, 0);
  EXPECT_EQ(surface->drawText(font.get(), &at, ""), -1);
  EXPECT_EQ(surface->lastRect, RectI(9999, 9999, -1, -1));
  RectI box(0, 0, 3, 3);
  font->alignFlags = 0x40 | 4 | 8;  // fitting an empty string must not divide by zero
  EXPECT_EQ(surface->drawTextAligned(font.get(), &box, ""), -1);
  EXPECT_EQ(font->xScale, 0x10000);
}

TEST(Text, FixedPitchAdvancesEvenlyAndWideCharacters) {
  auto font = smallFont();
  font->flags |= GFXFont::FixedWidth | GFXFont::WideCharacters;
  auto surface = makeSurface(16, 5);
  Locked l(surface.get());
  const uint16_t text[] = {'C', 'A', 'B', 0};
  Point2I at(0, 0);
  EXPECT_EQ(surface->drawText(font.get(), &at, reinterpret_cast<const char*>(text)), 12);
  EXPECT_PICTURE(surface.get(), {".....11...222...", ".....11...222...", "3....11...222...",
                                 "3...............", "................"});
}

TEST(Text, GlyphsClippedAtTheEdgesGiveTheClippedRectangle) {
  auto font = smallFont();
  auto surface = makeSurface(6, 3);
  Locked l(surface.get());
  Point2I at(-1, -1);
  EXPECT_EQ(surface->drawText(font.get(), &at, "AB"), 4);
  EXPECT_EQ(surface->lastRect, RectI(0, 0, 4, 1));
  EXPECT_PICTURE(surface.get(), {"1.222.", "1.222.", "......"});
  Point2I away(20, 20);
  EXPECT_EQ(surface->drawText(font.get(), &away, "AB"), -1);
}

TEST(Text, AlignmentInABox) {
  // One glyph 40 pixels wide: a 40-pixel string.
  auto font = std::make_unique<GFXFont>();
  ASSERT_TRUE(font->setCounts(1, 'W', 1));
  ASSERT_TRUE(font->glyphSheets.setCount(1, 0, false));
  font->glyphSheets.bitmaps[0] = GFXBitmap::create(40, 4, 8);
  font->glyphs[0] = {0, 0, 0, 40, 4, 0, {0, 0}};
  font->characterMap[0] = 0;
  font->height = 4;
  font->baseline = 4;
  struct Case {
    uint32_t align;
    int32_t x, y;
  };
  const Case cases[] = {{0, 0, 2}, {2, 60, 2}, {4, 29, 2}, {0x20, 0, 18}, {4 | 8, 29, 9}};
  for (const Case& c : cases) {
    font->alignFlags = c.align;
    auto surface = makeSurface(100, 20);
    Locked l(surface.get());
    RectI box(0, 0, 99, 19);
    surface->drawTextAligned(font.get(), &box, "W");
    // The glyph's top is the pen's y + baseline + 2 - height = y + 2.
    EXPECT_EQ(surface->lastRect.x0, c.x) << c.align;
    EXPECT_EQ(surface->lastRect.y0, c.y) << c.align;
  }
}

TEST(Text, FittingToTheBoxScalesTheGlyphsAndPutsTheScalesBack) {
  auto font = smallFont();
  font->spacing = 0;
  font->baseline = 1;
  font->alignFlags = 0x40;
  auto surface = makeSurface(9, 7);
  Locked l(surface.get());
  RectI box(0, 0, 7, 5);  // 8 x 6 for "AA", 4 x 3 unscaled
  EXPECT_EQ(surface->drawTextAligned(font.get(), &box, "AA"), 7);
  EXPECT_EQ(font->xScale, 0x10000);
  EXPECT_EQ(font->yScale, 0x10000);
  EXPECT_PICTURE(surface.get(), {"11111111.", "11111111.", "11111111.", "11111111.", "11111111.",
                                 "11111111.", "........."});
}

}  // namespace
