#include <cstring>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "gfx/soft/Clip.h"
#include "gfx/soft/SoftwareTable.h"

// Text is laid out here for every renderer: each glyph is drawn through the
// surface's own table, and the union of what the entries report drawn gives
// the text's rectangle.

namespace {

constexpr int32_t kOne = 0x10000;  // 1.0 in 16.16
const RectI kNothing(9999, 9999, -1, -1);

bool isEmpty(const RectI& r) { return r.x0 > r.x1 || r.y0 > r.y1; }

int32_t characterAt(const GFXFont* font, const char* text, int32_t index) {
  if (font->flags & GFXFont::WideCharacters) {
    uint16_t c;
    std::memcpy(&c, text + 2 * index, 2);
    return c;
  }
  return uint8_t(text[index]);
}

int32_t scaled(int64_t value, int32_t scale) { return int32_t(value * scale / kOne); }

// A glyph of a scaled font: its rectangle of the sheet as a bitmap of its
// own, stretched to the scaled size.
void drawScaledGlyph(GFXSurface* surface, GFXBitmap* sheet, const RectI& glyph, const Point2I& at,
                     const GFXFont* font) {
  if (sheet == nullptr || sheet->pixels == nullptr || glyph.x0 < 0 || glyph.y0 < 0 ||
      glyph.x1 >= sheet->width || glyph.y1 >= sheet->height || glyph.x1 < glyph.x0 ||
      glyph.y1 < glyph.y0) {
    return;
  }
  GFXBitmap view;
  view.width = glyph.x1 - glyph.x0 + 1;
  view.height = glyph.y1 - glyph.y0 + 1;
  view.stride = sheet->stride;
  view.bitDepth = sheet->bitDepth;
  view.pixels = sheet->row(glyph.y0) + glyph.x0;
  view.flags = sheet->flags & GFXBitmap::kDrawModeMask;
  view.paletteIndex = sheet->paletteIndex;
  const Point2I extent(scaled(view.width, font->xScale), scaled(view.height, font->yScale));
  surface->functionTable->drawBitmapStretch(surface, &view, &at, &extent, 0);
  view.pixels = nullptr;
}

}  // namespace

int32_t gfxDrawText(GFXSurface* surface, GFXFont* font, const Point2I* position, const char* text) {
  RectI all = kNothing;
  if (font == nullptr || text == nullptr) {
    surface->lastRect = all;
    return -1;
  }
  const bool plain = font->xScale == kOne && font->yScale == kOne;
  const bool fixed = (font->flags & GFXFont::FixedWidth) != 0;
  int32_t pen = position->x;
  for (int32_t i = 0; characterAt(font, text, i) != 0; ++i) {
    GFXBitmap* sheet = nullptr;
    RectI glyph(0, 0, -1, -1);
    GFXGlyphRecord record = {};
    font->getCharMetrics(characterAt(font, text, i), &sheet, &glyph, &record);
    const int32_t glyphWidth = glyph.x1 - glyph.x0 + 1, glyphHeight = glyph.y1 - glyph.y0 + 1;
    const int32_t rise = font->baseline + record.offset + 2 - glyphHeight;
    surface->lastRect = kNothing;
    if (plain) {
      const Point2I at(pen, position->y + rise);
      if (sheet != nullptr)
        surface->functionTable->drawBitmapRegion(surface, sheet, &glyph, &at, 0);
      pen += (fixed ? font->width : glyphWidth) + font->spacing;
    } else {
      const Point2I at(pen, position->y + scaled(rise, font->yScale));
      drawScaledGlyph(surface, sheet, glyph, at, font);
      pen += scaled(fixed ? font->width : glyphWidth, font->xScale) + font->spacing;
    }
    if (!isEmpty(surface->lastRect)) {
      if (isEmpty(all)) {
        all = surface->lastRect;
      } else {
        unionRect(&all, &surface->lastRect, &all);
      }
    }
  }
  surface->lastRect = all;
  return all.x1;
}

int32_t gfxDrawTextAligned(GFXSurface* surface, GFXFont* font, const RectI* box, const char* text) {
  if (font == nullptr || text == nullptr) return gfxDrawText(surface, font, nullptr, text);
  const bool fit = (font->alignFlags & 0x40) != 0;
  const int32_t savedX = font->xScale, savedY = font->yScale;
  if (fit) {
    // An empty string or a font without height keeps its scale.
    const int32_t stringWidth = font->getStringWidth(text);
    if (stringWidth > 0)
      font->xScale = int32_t(int64_t(box->x1 - box->x0 + 1) * kOne / stringWidth);
    if (font->height > 0)
      font->yScale = int32_t(int64_t(box->y1 - box->y0 + 1) * kOne / font->height);
  }
  Point2I at(box->x0, box->y0);
  const int32_t w = font->getStringWidth(text);
  switch (font->alignFlags & 7) {
    case 2:
      at.x = font->xScale == kOne ? box->x1 - w + 1 : box->x1 - scaled(w - 1, font->xScale);
      break;
    case 4:
      at.x = font->xScale == kOne ? box->x0 + (box->x1 - box->x0 - w) / 2
                                  : box->x0 + (box->x1 - scaled(w - 1, font->xScale) - box->x0) / 2;
      break;
    default: break;
  }
  switch (font->alignFlags & 0x38) {
    case 0x20:
      at.y = font->yScale == kOne ? box->y1 - font->baseline + 1
                                  : box->y1 - scaled(font->baseline - 1, font->yScale);
      break;
    case 8:
      at.y = font->yScale == kOne
                 ? box->y0 + (box->y1 - font->baseline - box->y0) / 2
                 : box->y0 + (box->y1 - scaled(font->baseline - 1, font->yScale) - box->y0) / 2;
      break;
    default: break;
  }
  const int32_t right = gfxDrawText(surface, font, &at, text);
  if (fit) {
    font->xScale = savedX;
    font->yScale = savedY;
  }
  return right;
}
