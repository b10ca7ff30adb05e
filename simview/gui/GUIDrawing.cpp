/*
 * Small drawing helpers that turn coordinates and colours into surface calls for text, lines and
 * raised panels.
 */
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "simview/gui/GUIControl.h"

void guiDrawText(GFXSurface* surface, GFXFont* font, uint32_t format, const RectI& box,
                 const char* text) {
  if (!font || !text) return;
  // The alignment stays set on the font after the call.
  font->alignFlags = format;
  surface->drawTextAligned(font, &box, text);
}

void guiDrawLine(GFXSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 uint8_t colour) {
  Point2I from(x0, y0), to(x1, y1);
  surface->drawLine(&from, &to, colour);
}

void guiDrawPanel(GFXSurface* surface, const RectI& r, uint8_t light, uint8_t dark) {
  surface->fillRect(&r, guicolour::kFace);
  surface->drawRect(&r, guicolour::kOutline);
  // Two nested rings inside the outline: for a box from (0, 0) to (20, 10) they run from (1, 1) to
  // (19, 9) and (2, 2) to (18, 8).
  for (int32_t i = 1; i <= 2; ++i) {
    guiDrawLine(surface, r.x0 + i, r.y0 + i, r.x1 - i, r.y0 + i, light);
    guiDrawLine(surface, r.x0 + i, r.y0 + i, r.x0 + i, r.y1 - i, dark);
    guiDrawLine(surface, r.x1 - i, r.y0 + i, r.x1 - i, r.y1 - i, light);
    guiDrawLine(surface, r.x0 + i, r.y1 - i, r.x1 - i, r.y1 - i, dark);
  }
}
