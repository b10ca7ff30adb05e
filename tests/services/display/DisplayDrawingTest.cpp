// Text, rectangles and scaled bitmaps drawn on the software display's
// surface, against the same font, bitmap and rectangles drawn through the
// graphics library directly.

#include "DisplaySoftware.h"

#include "services/display/DisplayGfxFont.h"
#include "services/display/syBitmapPlacement.h"
#include "services/display/syTextLayout.h"

#include "gfx/GFXFont.h"
#include "gfx/soft/SpanSorter.h"

#include <string>

using namespace displaytest;

namespace {

// ' ' 2 x 3 of colour 0, 'A' 2 x 3 of colour 1, 'B' 3 x 3 of colour 2, 'C'
// 1 x 2 of colour 3 one row down; spacing 1, lines 4 high. Advances: ' ' 3,
// 'A' 3, 'B' 4, 'C' 2. Any other character is the font's missing-glyph box.
std::unique_ptr<GFXFont> smallFont() {
  auto font = std::make_unique<GFXFont>();
  EXPECT_TRUE(font->setCounts(4, ' ', 'D' - ' '));
  EXPECT_TRUE(font->glyphSheets.setCount(1, 0, false));
  GFXBitmap* sheet = GFXBitmap::create(8, 3, 8);
  font->glyphSheets.bitmaps[0] = sheet;
  const struct {
    char c;
    uint8_t x, w, h;
    int8_t offset;
    uint8_t colour;
  } glyphs[4] = {
      {' ', 0, 2, 3, 0, 0}, {'A', 2, 2, 3, 0, 1}, {'B', 4, 3, 3, 0, 2}, {'C', 7, 1, 2, 1, 3}};
  for (int i = 0; i < 4; ++i) {
    font->glyphs[i] = {0, glyphs[i].x, 0, glyphs[i].w, glyphs[i].h, glyphs[i].offset, {0, 0}};
    font->characterMap[glyphs[i].c - ' '] = int16_t(i);
    for (int y = 0; y < glyphs[i].h; ++y) {
      for (int x = 0; x < glyphs[i].w; ++x) sheet->row(y)[glyphs[i].x + x] = glyphs[i].colour;
    }
  }
  font->height = 4;
  font->width = 4;
  font->baseline = 1;
  font->spacing = 1;
  return font;
}

using SoftwareDisplayDrawing = SoftwareDisplay;

TEST_F(SoftwareDisplayDrawing, WrappedTextDrawsTheFontsGlyphsWhereTheLinesBelong) {
  struct Case {
    const char* name;
    RectI rect;
    std::string text;
    std::vector<std::string> lines;  // as drawn, one line height apart
    size_t drawnUpTo;
  };
  const std::vector<Case> cases = {
      {"a blank break keeps the blank on the first line",
       RectI(100, 50, 108, 90),
       "AB CA",
       {"AB ", "CA"},
       5},
      {"CR LF ends the line and is drawn as blanks",
       RectI(10, 10, 300, 90),
       "AB\r\nCA",
       {"AB  ", "CA"},
       6},
      {"lines stop at the lower edge", RectI(10, 10, 18, 17), "AB AB AB", {"AB ", "AB "}, 6},
      {"a line running off the surface is clipped",
       RectI(792, 596, 900, 700),
       "ABCABC",
       {"ABCABC"},
       6},
  };
  auto font = smallFont();
  for (int32_t mode : {kDisplayWindowed, kDisplayFullScreen}) {
    syApplyDisplayMode(mode, 800, 600);
    ASSERT_NE(display(), nullptr);
    ASSERT_EQ(display()->width(), 800);
    ASSERT_EQ(displayState().currentDevice,
              displayState().devices[mode == kDisplayWindowed ? DisplayState::kSoftwareWindowed
                                                              : DisplayState::kSoftwareFullScreen]);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode == kDisplayWindowed ? "windowed: " : "full screen: ") + c.name);
      display()->fill(0);
      const DisplayGfxFont layoutFont(*font);
      EXPECT_EQ(syDrawWrappedText(*display(), c.rect, layoutFont, c.text), c.drawnUpTo);

      auto reference = referenceSurface(*display());
      for (size_t i = 0; i < c.lines.size(); ++i) {
        const Point2I at(c.rect.x0, c.rect.y0 + static_cast<int32_t>(i) * 4);
        reference->drawText(font.get(), &at, c.lines[i].c_str());
      }
      const IndexPicture drawn = pictureOf(*display());
      EXPECT_NE(drawn.usedRect().x1, -1) << "nothing drawn";
      EXPECT_TRUE(drawn == pictureOf(*reference));
    }
  }
}

TEST_F(SoftwareDisplayDrawing, AFontOfWideCharactersDrawsTheSameLine) {
  auto font = smallFont();
  auto reference = referenceSurface(*display());
  const Point2I at(40, 30);
  reference->drawText(font.get(), &at, "ABC");

  font->flags |= GFXFont::WideCharacters;
  const DisplayGfxFont layoutFont(*font);
  display()->drawTextLine(40, 30, layoutFont, "ABCxyz", 3);
  EXPECT_TRUE(pictureOf(*display()) == pictureOf(*reference));
}

TEST_F(SoftwareDisplayDrawing, TheLayoutMeasuresWithTheFontsMetrics) {
  auto font = smallFont();
  font->flags |= GFXFont::FixedWidth;  // every character 4 + 1
  const DisplayGfxFont fixed(*font);
  EXPECT_EQ(syTextWidth(fixed, "AB C"), 16);
  EXPECT_EQ(syTextHeight(RectI(0, 0, 9, 0), fixed, "ABCD"), 8);  // two characters a line

  font->flags &= ~GFXFont::FixedWidth;
  font->xScale = 0x20000;  // the widths count doubled
  const DisplayGfxFont scaled(*font);
  EXPECT_EQ(syTextWidth(scaled, "AB C"), 2 * (2 + 3 + 2 + 1));
  EXPECT_EQ(scaled.lineHeight(), 4);
  EXPECT_EQ(scaled.glyphs(), font.get());
}

TEST_F(SoftwareDisplayDrawing, RectanglesFillOnlyTheirPixelsOfTheSurface) {
  struct Case {
    const char* name;
    RectI rect;
    uint8_t colour;
  };
  const std::vector<Case> cases = {
      {"inside", RectI(10, 20, 19, 24), 7},
      {"a single pixel", RectI(0, 0, 0, 0), 9},
      {"over the lower right corner", RectI(790, 590, 900, 700), 235},
      {"over the upper left corner", RectI(-50, -50, 3, 2), 17},
      {"entirely outside", RectI(900, 10, 950, 20), 44},
  };
  for (int32_t mode : {kDisplayWindowed, kDisplayFullScreen}) {
    syApplyDisplayMode(mode, 800, 600);
    ASSERT_NE(display(), nullptr);
    for (const Case& c : cases) {
      display()->fill(0);
      syFillRect(c.rect, c.colour);
      const IndexPicture drawn = pictureOf(*display());
      size_t wrong = 0;
      for (int32_t y = 0; y < drawn.height; ++y) {
        for (int32_t x = 0; x < drawn.width; ++x) {
          const bool inside = x >= c.rect.x0 && x <= c.rect.x1 && y >= c.rect.y0 && y <= c.rect.y1;
          wrong += drawn.at(x, y) != (inside ? c.colour : 0);
        }
      }
      EXPECT_EQ(wrong, 0u) << c.name << (mode == kDisplayWindowed ? ", windowed" : ", full screen");
    }
  }
}

// 64 x 48 with no pixel of colour 0.
GFXBitmap* patternedBitmap() {
  GFXBitmap* bitmap = GFXBitmap::create(64, 48, 8);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) bitmap->row(y)[x] = static_cast<uint8_t>(1 + (x + 3 * y) % 250);
  }
  return bitmap;
}

TEST_F(SoftwareDisplayDrawing, BitmapsAreStretchedToTheDisplayAndDrawnAsTheyAreAt640x480) {
  std::unique_ptr<GFXBitmap> bitmap(patternedBitmap());

  // 800 x 600: the 640 x 480 frame's (320, 240) is (400, 300), 64 x 48 is 80 x 60.
  syDrawBitmap(display(), bitmap.get(), {320, 240});
  auto reference = referenceSurface(*display());
  const Point2I at(400, 300), extent(80, 60);
  reference->drawBitmapStretch(bitmap.get(), &at, &extent);
  IndexPicture drawn = pictureOf(*display());
  EXPECT_EQ(drawn.usedRect(), RectI(400, 300, 479, 359));
  EXPECT_TRUE(drawn == pictureOf(*reference));

  display()->fill(0);
  const Point2I half(32, 24);
  syDrawBitmapScaled(display(), bitmap.get(), {8, 4}, &half);
  EXPECT_EQ(pictureOf(*display()).usedRect(), RectI(10, 5, 49, 34));

  // 640 x 480: the bitmap at its own size and place, whatever the extent.
  syApplyDisplayMode(kDisplayWindowed, 640, 480);
  ASSERT_NE(display(), nullptr);
  ASSERT_EQ(display()->width(), 640);
  display()->fill(0);
  syDrawBitmapScaled(display(), bitmap.get(), {320, 240}, &half);
  drawn = pictureOf(*display());
  ASSERT_EQ(drawn.usedRect(), RectI(320, 240, 383, 287));
  size_t wrong = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) wrong += drawn.at(320 + x, 240 + y) != bitmap->row(y)[x];
  }
  EXPECT_EQ(wrong, 0u);

  syDrawBitmap(display(), nullptr, {0, 0});  // nothing to draw
  syDrawBitmap(nullptr, bitmap.get(), {0, 0});
}

using SoftwareDisplayShutDown = SoftwareDisplay;

TEST_F(SoftwareDisplayShutDown, FreesTheRasterisersWorkStorage) {
  soft::spanSorter().begin(800, 600);  // as a sorted scene does
  ASSERT_GT(soft::spanSorter().spanCapacity(), 0);
  syShutdownDisplay();
  EXPECT_EQ(soft::spanSorter().spanCapacity(), 0);
}

}  // namespace
