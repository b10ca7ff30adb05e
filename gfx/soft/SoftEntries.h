#pragma once
// The 2-D entries of the software drawing table. They draw into the locked
// 8-bit pixels of a memory, window or full-screen surface and do nothing on
// a surface that is not locked. Every entry clips to the surface's bounds,
// and to its clip rectangle when the clip flag is set.

#include <cstdint>

#include "gfx/GFXSurface.h"

namespace soft {

void clear(GFXSurface* surface, uint8_t colour);
void drawPoint(GFXSurface* surface, const Point2I* at, float depth, uint8_t colour);
void drawLine(GFXSurface* surface, const Point2I* from, const Point2I* to, uint8_t colour);
void drawRect(GFXSurface* surface, const RectI* rect, uint8_t colour);
void fillRect(GFXSurface* surface, const RectI* rect, float depth, uint8_t colour);
void drawBitmap(GFXSurface* surface, GFXBitmap* bitmap, const Point2I* at, uint32_t mirror);
void drawBitmapRegion(GFXSurface* surface, GFXBitmap* bitmap, const RectI* source,
                      const Point2I* at, uint32_t mirror);
void drawBitmapStretch(GFXSurface* surface, GFXBitmap* bitmap, const Point2I* at,
                       const Point2I* extent, uint32_t mirror);

// Fills n bytes with a colour.
void fillBytes(uint8_t* to, int32_t n, uint8_t colour);

// Forgets the palette record the renderer looked up last; the software
// surfaces call it whenever their palette is set.
void resetPaletteTables();

}  // namespace soft
