#include "gfx/GFXSurface.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"

bool GFXSurface::drawableRect(RectI* out) const {
  RectI r(0, 0, width - 1, height - 1);
  if (flags & kClip) {
    if (clipRect.x0 > r.x0) r.x0 = clipRect.x0;
    if (clipRect.y0 > r.y0) r.y0 = clipRect.y0;
    if (clipRect.x1 < r.x1) r.x1 = clipRect.x1;
    if (clipRect.y1 < r.y1) r.y1 = clipRect.y1;
  }
  *out = r;
  return pixels != nullptr && r.x0 <= r.x1 && r.y0 <= r.y1;
}

void GFXSurface::copyToRGB24(GFXBitmap* destination) {
  if (destination == nullptr || destination->width != width || destination->height != height ||
      destination->bitDepth != 24 || palette == nullptr || destination->pixels == nullptr) {
    return;
  }
  lock(0);
  if (pixels != nullptr && bits == 8) {
    const GFXPaletteEntry* colours = palette->records[0].colours;
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* from = pixels + y * stride;
      uint8_t* to = destination->row(y);
      for (int32_t x = 0; x < width; ++x) {
        const GFXPaletteEntry& c = colours[from[x]];
        to[3 * x] = c.blue;
        to[3 * x + 1] = c.green;
        to[3 * x + 2] = c.red;
      }
    }
  }
  unlock();
}

GFXBitmap* GFXSurface::describe(GFXBitmap* out) {
  out->width = width;
  out->height = height;
  out->stride = stride;
  out->bitDepth = bits;
  out->pixels = pixels;
  out->imageSize = uint32_t(stride) * uint32_t(height > 0 ? height : 0);
  return out;
}
