#include <cstring>

#include "gfx/soft/SoftEntries.h"

namespace soft {

void fillBytes(uint8_t* to, int32_t n, uint8_t colour) {
  if (n > 0) std::memset(to, colour, size_t(n));
}

void clear(GFXSurface* surface, uint8_t colour) {
  if (surface->bits != 8 || surface->pixels == nullptr || surface->width <= 0 ||
      surface->height <= 0)
    return;
  // One run only when the rows have no padding: padding bytes are left as they are.
  if (surface->stride == surface->width) {
    fillBytes(surface->pixels, surface->height * surface->stride, colour);
    return;
  }
  uint8_t* row = surface->pixels;
  const int32_t rowBytes = surface->width < surface->stride ? surface->width : surface->stride;
  for (int32_t y = 0; y < surface->height; ++y, row += surface->stride)
    fillBytes(row, rowBytes, colour);
}

}  // namespace soft
