#include "gfx/soft/Clip.h"
#include "gfx/soft/SoftEntries.h"

// The immediate point, outline and filled-rectangle entries.

namespace soft {

void drawPoint(GFXSurface* surface, const Point2I* at, float, uint8_t colour) {
  RectI bounds;
  if (!surface->drawableRect(&bounds)) return;
  if (at->x < bounds.x0 || at->x > bounds.x1 || at->y < bounds.y0 || at->y > bounds.y1) return;
  surface->pixels[at->y * surface->stride + at->x * (surface->bits / 8)] = colour;
}

void drawRect(GFXSurface* surface, const RectI* rect, uint8_t colour) {
  Point2I upperLeft(rect->x0, rect->y0), upperRight(rect->x1, rect->y0);
  Point2I lowerLeft(rect->x0, rect->y1), lowerRight(rect->x1, rect->y1);
  if (rect->x0 == rect->x1 || rect->y0 == rect->y1) {
    drawLine(surface, &upperLeft, &lowerRight, colour);
    return;
  }
  drawLine(surface, &upperLeft, &upperRight, colour);
  drawLine(surface, &upperRight, &lowerRight, colour);
  drawLine(surface, &upperLeft, &lowerLeft, colour);
  drawLine(surface, &lowerLeft, &lowerRight, colour);
}

void fillRect(GFXSurface* surface, const RectI* rect, float, uint8_t colour) {
  RectI bounds;
  if (!surface->drawableRect(&bounds)) return;
  RectI r = *rect;
  if (!intersectRect(&r, &bounds)) return;
  uint8_t* row = surface->pixels + r.y0 * surface->stride + r.x0;
  for (int32_t y = r.y0; y <= r.y1; ++y, row += surface->stride)
    fillBytes(row, r.x1 - r.x0 + 1, colour);
}

}  // namespace soft
