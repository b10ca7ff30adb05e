/*
 * Turns a font file into a bitmap font: each character from 32 to 255 that the face can supply is
 * rendered in one-bit mode and copied into a cell one advance wide and one line high. The cells
 * are then optionally widened to a common width, packed left to right into 256-pixel-wide sheets,
 * and copied there as 8-bit pixels. The cell list and the place list run in parallel, and their
 * shared index is also the glyph index stored in the character map. Failures return false with a
 * message, and the later ones can leave the font partly filled.
 */
#include "tools/fontbuild/FontRaster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "tools/common/Cp1252.h"
#include "tools/common/FreeTypeFace.h"

namespace {

constexpr int kFirst = 32, kLast = 255, kSheetSide = 256;

struct Cell {
  int character;
  int advance;
  std::vector<uint8_t> ink;  // advance x height
};

}  // namespace

bool rasteriseFont(const std::string& fontFile, const RasterOptions& options, GFXFont& font,
                   std::string& error) {
  tools::FreeTypeFace ft;
  if (!ft.open(fontFile, options.pixelSize, error)) return false;
  const int ascender = ft.ascender, descender = ft.descender;
  const int lineHeight = ascender + descender;

  std::vector<Cell> cells;
  int widest = 1;
  for (int character = kFirst; character <= kLast; ++character) {
    const uint32_t code = tools::unicodeOfCp1252(character);
    if (code == 0 || FT_Get_Char_Index(ft.face, code) == 0) continue;
    if (FT_Load_Char(ft.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
      continue;
    const FT_GlyphSlot slot = ft.face->glyph;
    Cell cell;
    cell.character = character;
    // The advance is in 1/64 pixel, so adding 32 before the shift rounds to nearest: 480 (7.5
    // pixels) gives 512 >> 6 = 8. The clamp keeps the width non-zero and within the byte that the
    // glyph record has for it.
    cell.advance = std::clamp(int((slot->advance.x + 32) >> 6), 1, 255);
    cell.ink.assign(size_t(cell.advance) * size_t(lineHeight), 0);
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // bitmap_top counts upwards from the baseline, while cell rows count downwards from the
      // ascender. With ascender 12 and bitmap_top 9, the first bitmap row lands on cell row 3.
      const int y = ascender - slot->bitmap_top + int(row);
      if (y < 0 || y >= lineHeight) continue;
      const uint8_t* bits = bitmap.buffer + int(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = slot->bitmap_left + int(column);
        // Ink that overhangs the advance is cut off here, since cells sit side by side in a sheet
        // without a gap.
        if (x < 0 || x >= cell.advance) continue;
        // One bit per pixel, leftmost in the high bit: column 10 is byte 1, mask 0x20.
        if (bits[column / 8] & (0x80 >> (column % 8)))
          cell.ink[size_t(y) * size_t(cell.advance) + size_t(x)] = 255;
      }
    }
    widest = std::max(widest, cell.advance);
    cells.push_back(std::move(cell));
  }
  if (cells.empty()) {
    error = "the font has none of the characters 32 to 255";
    return false;
  }
  if (options.fixedWidth) {
    // Every cell as wide as the widest, the glyph centred in it.
    for (Cell& cell : cells) {
      std::vector<uint8_t> wide(size_t(widest) * size_t(lineHeight), 0);
      // An odd remainder goes to the right: widest 10 and advance 7 give shift 1, leaving one
      // empty column on the left and two on the right.
      const int shift = (widest - cell.advance) / 2;
      for (int y = 0; y < lineHeight; ++y) {
        std::memcpy(&wide[size_t(y) * size_t(widest) + size_t(shift)],
                    &cell.ink[size_t(y) * size_t(cell.advance)], size_t(cell.advance));
      }
      cell.ink = std::move(wide);
      cell.advance = widest;
    }
  }

  // Pack the cells row by row into sheets.
  struct Place {
    int sheet, x, y;
  };
  std::vector<Place> places;
  int sheet = 0, x = 0, y = 0;
  for (const Cell& cell : cells) {
    if (x + cell.advance > kSheetSide) {
      x = 0;
      y += lineHeight;
    }
    if (y + lineHeight > kSheetSide) {
      ++sheet;
      x = y = 0;
    }
    places.push_back({sheet, x, y});
    x += cell.advance;
  }
  const int sheets = sheet + 1;
  // The glyph record keeps sheet number and height in one byte each, hence the limits.
  if (sheets > 256 || lineHeight > 255) {
    error = "the glyphs do not fit into 256 sheets";
    return false;
  }
  if (!font.setCounts(int32_t(cells.size()), int16_t(kFirst), int16_t(kLast - kFirst + 1)) ||
      !font.glyphSheets.setCount(sheets, 0, false)) {
    error = "no memory for the font";
    return false;
  }
  for (int s = 0; s < sheets; ++s) {
    int usedHeight = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      // Each sheet is only as tall as its lowest occupied row needs.
      if (places[i].sheet == s) usedHeight = std::max(usedHeight, places[i].y + lineHeight);
    }
    GFXBitmap* bitmap = GFXBitmap::create(kSheetSide, usedHeight, 8);
    if (bitmap == nullptr) {
      error = "no memory for a glyph sheet";
      return false;
    }
    bitmap->flags |= 1;  // colour 0 is transparent
    font.glyphSheets.bitmaps[s] = bitmap;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const Place& place = places[i];
    GFXBitmap* bitmap = font.glyphSheets.bitmaps[place.sheet];
    for (int row = 0; row < lineHeight; ++row) {
      std::memcpy(bitmap->row(place.y + row) + place.x,
                  &cell.ink[size_t(row) * size_t(cell.advance)], size_t(cell.advance));
    }
    GFXGlyphRecord& glyph = font.glyphs[i];
    glyph = {};
    glyph.sheet = uint8_t(place.sheet);
    glyph.x = uint8_t(place.x);
    glyph.y = uint8_t(place.y);
    glyph.width = uint8_t(cell.advance);
    glyph.height = uint8_t(lineHeight);
    font.characterMap[cell.character - kFirst] = int16_t(i);
  }
  font.flags = GFXFont::Built | GFXFont::Recolourable |
               (options.fixedWidth ? uint32_t(GFXFont::FixedWidth) : 0u);
  font.height = lineHeight;
  // For proportional fonts this is the advance of the lowest character found, not an average or
  // maximum.
  font.width = options.fixedWidth ? widest : std::max(1, cells.front().advance);
  font.baseline = ascender;
  font.spacing = options.spacing;
  // Matches the pixel values written into the cells: 255 for ink, 0 for background.
  font.foreColour = 255;
  font.backColour = 0;
  return true;
}
