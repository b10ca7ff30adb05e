#include <algorithm>
#include <cstdlib>

#include "gfx/soft/Clip.h"
#include "gfx/soft/SoftEntries.h"

// A line is drawn as one horizontal run per row. A 32-bit fraction per row
// chooses between a plain and a carry step, so that the runs spread the
// columns evenly over the rows. Each run is filled as soon as it is made
// (no run buffer), and clamped to the drawable rectangle.

namespace soft {
namespace {

struct Variant {
  int32_t step;
  int32_t width;
};

struct RunWriter {
  GFXSurface* surface;
  RectI bounds;
  uint8_t colour;
  uint8_t* row;

  void emit(int32_t x, int32_t width) {
    int32_t left = std::max(x, bounds.x0);
    int32_t right = std::min(x + width - 1, bounds.x1);
    fillBytes(row + left, right - left + 1, colour);
    row += surface->stride;
  }
};

void drawRuns(RunWriter& out, Point2I a, Point2I b) {
  const int32_t n = b.y - a.y + 1;
  const int32_t dir = b.x >= a.x ? 1 : -1;
  const int32_t d = b.x - a.x + dir;
  const int32_t q = d / n;
  const int32_t r = d - q * n;
  Variant plain, carry;
  if (q != 0) {
    plain = {q, std::abs(q)};
    carry = r != 0 ? Variant{q + dir, std::abs(q) + 1} : plain;
  } else {
    plain = {0, 1};
    carry = {dir, 1};
  }
  const uint64_t whole = (uint64_t(std::abs(r)) << 32) / uint64_t(n);
  const uint32_t f = uint32_t(whole + 1);
  const Variant s = whole >= (uint64_t(1) << 31) ? carry : plain;
  const int32_t w = std::abs(b.x - a.x) + 1;
  const int32_t h = q != 0 ? n / 2 : w / 2;
  uint32_t acc = uint32_t((uint64_t(h) << 32) / uint64_t(n)) + f;
  Variant current = s;
  if (q == 0) current = n <= w + w / 2 ? carry : plain;
  int32_t width = s.width;

  auto advance = [&](uint32_t add) {
    uint32_t before = acc;
    acc += add;
    return acc < before ? carry : plain;
  };

  if (dir > 0) {
    int32_t x = a.x;
    for (int32_t i = 0; i < n; ++i) {
      out.emit(x, width);
      x += current.step;
      current = advance(f);
      width = current.width;
    }
  } else {
    int32_t x;
    if (q != 0) {
      x = a.x + s.step + 1;
    } else {
      x = a.x;
      acc -= f;
    }
    for (int32_t i = 0; i < n; ++i) {
      out.emit(x, width);
      current = advance(f);
      x += current.step;
      width = current.width;
    }
  }
}

}  // namespace

void drawLine(GFXSurface* surface, const Point2I* from, const Point2I* to, uint8_t colour) {
  RectI bounds;
  if (!surface->drawableRect(&bounds)) return;
  Point2I p = *from, q = *to;
  if (!clipLine(&p, &q, &bounds)) return;
  surface->lastRect =
      RectI(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
  Point2I a = p, b = q;
  if (q.y < p.y) std::swap(a, b);
  RunWriter out{surface, bounds, colour, surface->pixels + a.y * surface->stride};
  drawRuns(out, a, b);
}

}  // namespace soft
