#include <cstddef>
#include <cstring>
#include <type_traits>

#include "gfx/GFXBitmap.h"
#include "gfx/soft/BlitRules.h"
#include "gfx/soft/Clip.h"
#include "gfx/soft/SoftEntries.h"

namespace soft {
namespace {

// One row; a bitmap never overlaps the surface it is drawn on.
template <typename Rule, int Dir>
void blitRow(const Rule& rule, const uint8_t* __restrict from, uint8_t* __restrict to, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    const uint8_t s = from[x * Dir];
    if constexpr (Rule::kSkipsZero) {
      if (s != 0) to[x] = rule(s, 0);
    } else {
      to[x] = rule(s, to[x]);
    }
  }
}

// h rows of w pixels; the source steps by dir within a row and by
// sourceAdvance (bytes, from the pixel after the row) between rows.
template <typename Rule, int Dir>
void blitRows(const Rule& rule, const uint8_t* from, ptrdiff_t sourceAdvance, uint8_t* to,
              ptrdiff_t destinationAdvance, int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; ++y) {
    if constexpr (Dir > 0 && std::is_same_v<Rule, OpaqueRule>) {
      std::memcpy(to, from, size_t(w));
    } else {
      blitRow<Rule, Dir>(rule, from, to, w);
    }
    from += ptrdiff_t(w) * Dir + sourceAdvance;
    to += w + destinationAdvance;
  }
}

}  // namespace

void drawBitmap(GFXSurface* surface, GFXBitmap* bitmap, const Point2I* at, uint32_t mirror) {
  if (bitmap == nullptr) return;
  RectI whole(0, 0, bitmap->width - 1, bitmap->height - 1);
  drawBitmapRegion(surface, bitmap, &whole, at, mirror);
}

void drawBitmapRegion(GFXSurface* surface, GFXBitmap* bitmap, const RectI* sourceRect,
                      const Point2I* at, uint32_t mirror) {
  if (!isDrawableBitmap(bitmap)) return;
  RectI source = *sourceRect;
  if (!withinReach(at->x) || !withinReach(at->y) || !withinReach(source.x0) ||
      !withinReach(source.x1) || !withinReach(source.y0) || !withinReach(source.y1)) {
    return;
  }
  RectI& destination = surface->lastRect;
  destination =
      RectI(at->x, at->y, at->x + (source.x1 - source.x0), at->y + (source.y1 - source.y0));
  RectI bounds;
  if (!surface->drawableRect(&bounds)) return;
  const RectI bitmapBounds(0, 0, bitmap->width - 1, bitmap->height - 1);
  if (!clipBlit(&source, &bitmapBounds, &destination, &bounds)) return;
  const int32_t w = source.x1 - source.x0 + 1, h = source.y1 - source.y0 + 1;
  const ptrdiff_t stride = bitmap->stride;
  const int32_t column = (mirror & 1) ? bitmap->width - 1 - source.x0 : source.x0;
  const int32_t row = (mirror & 2) ? bitmap->height - 1 - source.y0 : source.y0;
  const uint8_t* from = bitmap->pixels + row * stride + column;
  // Mirroring reflects about the whole bitmap, not about the source rectangle.
  ptrdiff_t advance;
  switch (mirror & 3) {
    case 0: advance = stride - w; break;
    case 1: advance = stride + w; break;
    case 2: advance = -(stride + w); break;
    default: advance = w - stride; break;
  }
  uint8_t* to = surface->pixels + ptrdiff_t(destination.y0) * surface->stride + destination.x0;
  const ptrdiff_t destinationAdvance = surface->stride - w;
  withRule(chooseBlitRule(surface, bitmap), [&](const auto& rule) {
    using Rule = std::decay_t<decltype(rule)>;
    if (mirror & 1) {
      blitRows<Rule, -1>(rule, from, advance, to, destinationAdvance, w, h);
    } else {
      blitRows<Rule, 1>(rule, from, advance, to, destinationAdvance, w, h);
    }
  });
}

}  // namespace soft
