#include "gfx/GFXFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/code/BlockStream.h"
#include "Core/code/ResourceType.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXResourceTypes.h"
#include "tests/gfx/GfxTestStreams.h"

using namespace gfxtest;

namespace {

using FontPtr = std::unique_ptr<GFXFont>;

// Characters 32 to 127 on one 240 x 20 sheet, in two rows of 48: glyph i is
// i % 4 + 2 pixels wide and 5 + i % 5 high, at x = (i % 48) * 5, y = (i / 48) * 10,
// with its first column set to 255. 127 has no glyph.
FontPtr sampleFont() {
  FontPtr font = std::make_unique<GFXFont>();
  EXPECT_TRUE(font->setCounts(96, 32, 96));
  EXPECT_TRUE(font->glyphSheets.setCount(1, 0, false));
  GFXBitmap* sheet = GFXBitmap::create(240, 20, 8);
  font->glyphSheets.bitmaps[0] = sheet;
  for (int32_t i = 0; i < 96; ++i) {
    GFXGlyphRecord& glyph = font->glyphs[i];
    glyph = {};
    glyph.x = uint8_t((i % 48) * 5);
    glyph.y = uint8_t((i / 48) * 10);
    glyph.width = uint8_t(i % 4 + 2);
    glyph.height = uint8_t(5 + i % 5);
    glyph.offset = int8_t(i % 3 - 1);
    font->characterMap[i] = int16_t(i);
    for (int32_t y = 0; y < glyph.height; ++y) sheet->row(glyph.y + y)[glyph.x] = 255;
  }
  font->characterMap[95] = -1;  // 127 has no glyph
  font->height = 10;
  font->width = 6;
  font->baseline = 8;
  font->spacing = 1;
  return font;
}

Bytes stored(GFXFont& font) {
  return written([&](MemRWStream& s) { return font.store(&s); });
}

FontPtr loaded(const Bytes& bytes) {
  ReadStream stream(bytes);
  return FontPtr(GFXFont::load(stream.get()));
}

}  // namespace

TEST(GFXFont, CharactersAreFoundThroughTheMap) {
  FontPtr font = sampleFont();
  struct Case {
    int32_t character;
    bool found;
    int32_t width;
  };
  for (const Case& c : {Case{'~', true, (94 % 4) + 2}, Case{32, true, 2}, Case{128, false, 6},
                        Case{31, false, 6}, Case{127, false, 6}}) {
    GFXBitmap* bitmap = nullptr;
    RectI rectangle{};
    GFXGlyphRecord record{};
    font->getCharMetrics(c.character, &bitmap, &rectangle, &record);
    EXPECT_EQ(record.width, c.width) << c.character;
    EXPECT_EQ(bitmap == font->glyphSheets.bitmaps[0], c.found) << c.character;
  }
  GFXBitmap* bitmap = nullptr;
  RectI rectangle{};
  font->getCharMetrics('~', &bitmap, &rectangle, nullptr);
  EXPECT_EQ(rectangle, RectI(46 * 5, 10, 46 * 5 + 3, 10 + 5 + 94 % 5 - 1));
}

TEST(GFXFont, UpperCaseFlagLooksUpTheCapital) {
  FontPtr font = sampleFont();
  GFXGlyphRecord lower{}, upper{};
  font->getCharMetrics('a', nullptr, nullptr, &lower);
  font->flags |= GFXFont::UpperCase;
  font->getCharMetrics('a', nullptr, nullptr, &upper);
  EXPECT_EQ(lower.width, ('a' - 32) % 4 + 2);
  EXPECT_EQ(upper.width, ('A' - 32) % 4 + 2);
  EXPECT_EQ(upper.x, (('A' - 32) % 48) * 5);
}

TEST(GFXFont, MissingGlyphIsABoxOfColour253AtLeastFiveByOne) {
  GFXFont font;
  font.width = 3;
  font.height = 0;
  GFXBitmap* bitmap = nullptr;
  RectI rectangle{};
  GFXGlyphRecord record{};
  font.getCharMetrics('x', &bitmap, &rectangle, &record);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(record.width, 5);
  EXPECT_EQ(record.height, 1);
  EXPECT_EQ(rectangle, RectI(0, 0, 4, 0));
  EXPECT_FALSE(bitmap->ownsAllocation());
  for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap->pixels[x], 253);
}

TEST(GFXFont, MissingGlyphOfAHugeFontFitsItsRecordAndHasABitmap) {
  GFXFont font;
  font.width = 524295;  // as a damaged file may claim
  font.height = 15;
  GFXBitmap* bitmap = nullptr;
  RectI rectangle{};
  GFXGlyphRecord record{};
  font.getCharMetrics('x', &bitmap, &rectangle, &record);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(record.width, 255);
  EXPECT_EQ(rectangle, RectI(0, 0, 254, 14));
  EXPECT_LT(rectangle.x1, bitmap->width);
}

TEST(GFXFont, StringWidthSumsAdvancesLessOneSpacingTimesTheScale) {
  FontPtr font = sampleFont();
  // '$' (index 4) is 2 wide, '%' (5) is 3 wide; with spacing 1: 2 + 1 + 3.
  EXPECT_EQ(font->getStringWidth("$%"), 6);
  font->glyphs[4].width = 6;
  font->glyphs[5].width = 7;
  EXPECT_EQ(font->getStringWidth("$%"), 14);
  EXPECT_EQ(font->getWordWidth("   $% $"), 14);
  font->xScale = 0x8000;
  EXPECT_EQ(font->getStringWidth("$%"), 7);
  font->xScale = 0x10000;
  EXPECT_EQ(font->getStringWidth(""), -1);
  font->flags |= GFXFont::FixedWidth;
  EXPECT_EQ(font->getStringWidth("$%"), 13);
  EXPECT_EQ(font->getStringHeight("$%"), 9);  // '$' is 9 high, '%' 5
  EXPECT_EQ(font->getStringHeight(""), 0);

  const char16_t wide[] = {'$', '%', 0};
  font->flags = GFXFont::Built | GFXFont::WideCharacters;
  EXPECT_EQ(font->getStringWidth(reinterpret_cast<const char*>(wide)), 14);
}

TEST(GFXFont, RecolouringRewritesTheSheetsOnlyWhenRecolourable) {
  FontPtr font = sampleFont();
  GFXBitmap* sheet = font->glyphSheets.bitmaps[0];
  font->setForeColor(17);
  EXPECT_EQ(sheet->row(0)[0], 255);
  EXPECT_EQ(font->getForeColor(), 255);
  font->flags |= GFXFont::Recolourable;
  font->setForeColor(17);
  EXPECT_EQ(sheet->row(0)[0], 17);
  EXPECT_EQ(font->getForeColor(), 17);
  font->setBackColor(3);
  EXPECT_EQ(sheet->row(0)[1], 3);
  EXPECT_EQ(sheet->row(0)[0], 17);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = uint8_t(i + 1);
  font->remapColours(table);
  EXPECT_EQ(sheet->row(0)[0], 18);
  EXPECT_EQ(sheet->row(0)[1], 4);
  EXPECT_EQ(font->backColour, 0);
}

TEST(GFXFont, WrapTextBreaksAtTheLastSpaceThatFits) {
  FontPtr font = sampleFont();
  font->flags |= GFXFont::FixedWidth;  // every character 7 wide with its spacing
  char text[] = "ab\tcd ef";
  // Words advance 7 a character less one spacing (13 for two), a space 3
  // (its glyph's 2 and the spacing): "ab cd" is 29 wide, "ab cd ef" 45.
  font->wrapText(text, 36);
  EXPECT_STREQ(text, "ab cd\nef");
}

TEST(GFXFont, StoredAndLoadedBackWithItsPalette) {
  FontPtr font = sampleFont();
  font->flags |= GFXFont::Recolourable;
  font->alignFlags = 0x41;
  font->palette = new GFXPalette;
  font->palette->records[0].colours[66] = {6, 6, 6, 0};
  const Bytes bytes = stored(*font);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(getU32(bytes, 0), makeTag("PFON"));
  FontPtr back = loaded(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->glyphCount, 96);
  EXPECT_EQ(back->mapCount, 96);
  EXPECT_EQ(back->firstCharacter, 32);
  EXPECT_EQ(back->alignFlags, 0x41u);
  EXPECT_EQ(back->baseline, 8);
  EXPECT_EQ(back->characterMap[95], -1);
  EXPECT_EQ(std::memcmp(back->glyphs, font->glyphs, 96 * sizeof(GFXGlyphRecord)), 0);
  ASSERT_NE(back->palette, nullptr);
  EXPECT_EQ(back->palette->records[0].colours[66].red, 6);
  GFXBitmap* sheet = back->glyphSheets.bitmap(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->row(10)[5], 255);
  EXPECT_EQ(stored(*back), bytes);
}

TEST(GFXFont, BadFontsAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(GFXFont&);
  };
  const Case cases[] = {
      {"a map entry past the glyphs", [](GFXFont& f) { f.characterMap[3] = 96; }},
      {"a glyph on a sheet that is not there", [](GFXFont& f) { f.glyphs[7].sheet = 1; }},
      {"a glyph outside its sheet", [](GFXFont& f) { f.glyphs[7].x = 239; }},
      {"a glyph below its sheet", [](GFXFont& f) { f.glyphs[7].y = 16; }},
  };
  for (const Case& c : cases) {
    FontPtr font = sampleFont();
    c.spoil(*font);
    EXPECT_EQ(loaded(stored(*font)), nullptr) << c.name;
  }
  const Bytes good = stored(*sampleFont());
  for (size_t length = 0; length < good.size(); length += 7) {
    EXPECT_EQ(loaded(Bytes(good.begin(), good.begin() + long(length))), nullptr) << length;
  }
}

// The header's cell width, spacing and scales are what every measurement is
// made of: values no font has are refused as they are read.
TEST(GFXFont, HeadersWithSizesNoFontHasAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(GFXFont&);
  };
  const Case cases[] = {
      {"a cell width of 0x7FFFFFFF", [](GFXFont& f) { f.width = 0x7FFFFFFF; }},
      {"a negative cell width", [](GFXFont& f) { f.width = -1; }},
      {"a spacing of 0x7FFFFF00", [](GFXFont& f) { f.spacing = 0x7FFFFF00; }},
      {"a spacing of -0x7FFFFF00", [](GFXFont& f) { f.spacing = -0x7FFFFF00; }},
      {"an x scale of 0x7FFFFFFF", [](GFXFont& f) { f.xScale = 0x7FFFFFFF; }},
      {"a negative y scale", [](GFXFont& f) { f.yScale = -0x10000; }},
  };
  for (const Case& c : cases) {
    FontPtr font = sampleFont();
    c.spoil(*font);
    EXPECT_EQ(loaded(stored(*font)), nullptr) << c.name;
  }
  FontPtr font = sampleFont();
  font->width = 0x7FFF;
  font->spacing = -0x7FFF;
  font->xScale = font->yScale = 256 << 16;
  EXPECT_NE(loaded(stored(*font)), nullptr);
}

// A font made in memory may hold any sizes: its measurements saturate
// instead of overflowing.
TEST(GFXFont, MeasurementsOfExtremeFontsSaturate) {
  FontPtr font = sampleFont();
  font->flags |= GFXFont::FixedWidth;
  font->width = 0x7FFFFFFF;
  font->spacing = 0x7FFFFF00;
  const std::string text(64, '$');
  EXPECT_EQ(font->getStringWidth(text.c_str()), 0x7FFFFFFF);
  EXPECT_EQ(font->getWordWidth(text.c_str()), 0x7FFFFFFF);
  font->spacing = -0x7FFFFFFF - 1;
  font->width = 0;
  EXPECT_EQ(font->getStringWidth(text.c_str()), -0x7FFFFFFF - 1);
  font->xScale = 0x7FFFFFFF;
  font->spacing = 0x7FFFFF00;
  char words[] = "ab cd ef gh";
  font->wrapText(words, 0x7FFFFFFF);
  EXPECT_STREQ(words, "ab\ncd\nef\ngh");
}

TEST(GFXFont, ObsoleteFontMapsCharacterOneToTheFirstGlyph) {
  // A "PFNT" block: version 0, 8 ignored bytes, the header, then 95 one-glyph sheets.
  GFXBitmapArray sheets;
  ASSERT_TRUE(sheets.setCount(95, 0, false));
  for (int32_t i = 0; i < 95; ++i) sheets.bitmaps[i] = GFXBitmap::create(1 + i % 7, 4, 8);
  const Bytes bytes = written([&](MemRWStream& s) {
    BlockRWStream block;
    if (!block.create(&s, makeTag("PFNT"), 0, false)) return false;
    bool ok = block.writeU32(0) && block.writeU32(0) && block.writeU32(0);
    const uint32_t header[11] = {1, 0, 95, 4, 7, 255, 0, 3, 0x10000, 0x10000, 1};
    for (uint32_t word : header) ok = ok && block.writeU32(word);
    ok = ok && sheets.write(&block, 0);
    block.close();
    return ok;
  });
  FontPtr font = loaded(bytes);
  ASSERT_NE(font, nullptr);
  EXPECT_NE(dynamic_cast<GFXObsoleteFont*>(font.get()), nullptr);
  GFXGlyphRecord record{};
  GFXBitmap* bitmap = nullptr;
  font->getCharMetrics(1, &bitmap, nullptr, &record);
  EXPECT_EQ(bitmap, font->glyphSheets.bitmap(0));
  EXPECT_EQ(record.width, 1);
  font->getCharMetrics(95, &bitmap, nullptr, &record);
  EXPECT_EQ(bitmap, font->glyphSheets.bitmap(94));
  EXPECT_EQ(record.width, 1 + 94 % 7);
  EXPECT_EQ(record.height, 4);
  // It is never written.
  EXPECT_TRUE(written([&](MemRWStream& s) { return font->store(&s); }).empty());
}

TEST(GFXFont, LoadsThroughItsResourceType) {
  ResourceType* type = ResourceType::find(ResourceType::keyFromName("console.PFT"));
  ASSERT_NE(dynamic_cast<ResourceTypeGFXFont*>(type), nullptr);
  const Bytes bytes = stored(*sampleFont());
  ReadStream stream(bytes);
  void* object = type->load(*stream.get(), uint32_t(bytes.size()));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<GFXFont*>(object)->glyphCount, 96);
  type->destroy(object);
  for (const char* name : {"a.bmp", "a.pbm", "a.png", "a.dib", "a.pab"}) {
    EXPECT_NE(
        dynamic_cast<ResourceTypeGFXBitmap*>(ResourceType::find(ResourceType::keyFromName(name))),
        nullptr)
        << name;
  }
  for (const char* name : {"a.pal", "a.ppl", "a.qpl"}) {
    EXPECT_NE(
        dynamic_cast<ResourceTypeGFXPalette*>(ResourceType::find(ResourceType::keyFromName(name))),
        nullptr)
        << name;
  }
  EXPECT_NE(dynamic_cast<ResourceTypeGFXBitmapArray*>(
                ResourceType::find(ResourceType::keyFromName("Mapicons.pba"))),
            nullptr);
}
