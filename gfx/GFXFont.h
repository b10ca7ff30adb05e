#pragma once
// The bitmap font: glyphs cut from a few glyph-sheet bitmaps, found through
// a character map; colour changes rewrite the sheets' pixels. A ".pft" file
// is one persistent "PFON" object; the older "PFNT" object can still be read.

#include <cstdint>

#include "Core/code/Persistent.h"
#include "Core/code/Rect.h"
#include "gfx/GFXBitmapArray.h"

class GFXBitmap;
class GFXPalette;
class StreamIO;

// 8 bytes in a file: sheet index, x, y, width, height, vertical offset, 2 unused.
struct GFXGlyphRecord {
  uint8_t sheet;
  uint8_t x, y;  // top-left pixel in the sheet
  uint8_t width, height;
  int8_t offset;  // shifts the glyph down when drawn
  uint8_t unused[2];
};

class GFXFont : public Persistent::VersionedBase {
 public:
  enum Flag : uint32_t {
    Built = 1,
    FixedWidth = 0x2,        // every character advances by width + spacing
    Recolourable = 0x4,      // setForeColor and setBackColor rewrite the sheets
    WideCharacters = 0x200,  // strings are of 16-bit characters
    UpperCase = 0x400,       // characters are turned to upper case before the look-up
  };
  static constexpr uint32_t kVersion = 2;
  static constexpr uint8_t kMissingGlyphColour = 253;

  GFXFont();
  ~GFXFont() override;
  GFXFont(const GFXFont&) = delete;
  GFXFont& operator=(const GFXFont&) = delete;

  static GFXFont* load(StreamIO* stream);  // null unless the object read is a font
  static GFXFont* loadFile(const char* name);
  // A font of the game's data, found as every data file is (folders, then
  // volumes); null when it is not there.
  static GFXFont* loadResource(const char* name);
  bool store(StreamIO* stream);
  bool storeFile(const char* name);
  uint32_t getSaveSize() const;

  int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  uint32_t getVersion() override { return kVersion; }
  const Persistent::AbstractClass* getPersistentClass() const override;

  // The string is of 8-bit characters, or of 16-bit ones with WideCharacters.
  virtual int32_t getStringHeight(const char* string);
  virtual int32_t getStringWidth(const char* string);
  // Any of the outputs may be null. A character without a glyph gets the
  // missing-glyph box of colour 253.
  virtual void getCharMetrics(int32_t character, GFXBitmap** bitmapOut, RectI* rectangleOut,
                              GFXGlyphRecord* recordOut);
  virtual void setBackColor(int32_t colour);
  virtual void setForeColor(int32_t colour);
  virtual void clearBackColor(int32_t flag);
  virtual void remapColours(const uint8_t* table);  // 256 indexes
  virtual void resetBackColor(int32_t flag);

  // The glyph record's width of a character, the height and the fixed
  // width, each under the font's 16.16 scale.
  int32_t getCharWidth(uint32_t character) {
    GFXGlyphRecord record;
    getCharMetrics(int32_t(character), nullptr, nullptr, &record);
    return int32_t((int64_t(record.width) * xScale) >> 16);
  }
  int32_t getHeight() const { return int32_t((int64_t(height) * yScale) >> 16); }
  int32_t getWidth() const { return int32_t((int64_t(width) * xScale) >> 16); }
  int32_t getWordWidth(const char* string);
  // Turns the last white space before each word that would pass the
  // maximum width into a newline; white space becomes ' '.
  void wrapText(char* string, int32_t maximumWidth);
  int32_t getForeColor() const { return foreColour; }

  // For building fonts in memory: room for the glyph records and the map
  // (every map entry -1); false when the counts are out of range.
  bool setCounts(int32_t glyphs, int16_t firstCharacter, int16_t mapEntries);

  GFXBitmapArray glyphSheets;
  uint32_t flags = Built;
  uint32_t alignFlags = 0;  // bits 0-2 horizontal, 3-5 vertical alignment, 0x40 fit to the box
  int32_t glyphCount = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t foreColour = 255;
  int32_t backColour = 0;
  int32_t baseline = 0;
  int32_t xScale = 0x10000;  // 16.16
  int32_t yScale = 0x10000;
  int32_t spacing = 0;
  GFXPalette* palette = nullptr;
  GFXGlyphRecord* glyphs = nullptr;
  int16_t* characterMap = nullptr;
  int16_t firstCharacter = 0;
  int16_t mapCount = 0;

 protected:
  void freeGlyphs();
  int32_t readHeader(StreamIO& stream);
  // Every map entry and glyph record against the records and the sheets.
  bool checkGlyphs() const;
  int64_t advance(int32_t character);
  int32_t characterAt(const char* string, int32_t index) const;

  GFXBitmap* missingGlyph_ = nullptr;      // owned
  GFXBitmap* missingGlyphView_ = nullptr;  // shows its pixels
};

// The older form: no map of its own (character i + 1 is glyph i, one sheet a
// glyph) and no palette. It is never written.
class GFXObsoleteFont : public GFXFont {
 public:
  int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  uint32_t getVersion() override { return 0; }
  const Persistent::AbstractClass* getPersistentClass() const override;
};
