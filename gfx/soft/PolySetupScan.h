#pragma once
// Immediate scan conversion of a convex polygon (clockwise on the screen):
// rows [ceil(top y), ceil(bottom y)), columns [ceil(left x), ceil(right x))
// of each row, handed to span(y, x, n) left to right, top to bottom. Rows and
// columns are also kept inside the clip box, so nothing is written outside
// it whatever the vertices.

#include <algorithm>
#include <cstdint>

#include "gfx/soft/ClipBox.h"
#include "gfx/soft/PolySetup.h"
#include "gfx/soft/PolySetupEdge.h"

namespace soft {

constexpr int32_t kMaxPolygonVertices = 100;
// Taller polygons are not drawn: an edge's stepper holds its height in 16.16
// in 32 bits.
constexpr int32_t kMaxPolygonRows = 32766;

template <class Span>
void scanConvert(const ScreenVertex* v, int32_t n, const ClipBox& clip, Span&& span) {
  if (n < 3 || n > kMaxPolygonVertices) return;
  int64_t fx[kMaxPolygonVertices], fy[kMaxPolygonVertices];
  int32_t row[kMaxPolygonVertices];
  int32_t top = 0, lastRow = INT32_MIN;
  for (int32_t i = 0; i < n; ++i) {
    fx[i] = toFixed16(v[i].x);
    fy[i] = toFixed16(v[i].y);
    row[i] = ceilFixed16(fy[i]);
    if (row[i] < row[top]) top = i;
    lastRow = std::max(lastRow, row[i]);
  }
  if (row[top] == lastRow || lastRow - row[top] > kMaxPolygonRows) return;

  struct Side {
    int32_t from, to, dir, steps;
    EdgeStepper edge;
  };
  // Moves a side on to the edge that covers row y; false when none is left.
  auto reach = [&](Side& s, int32_t y) {
    while (row[s.to] <= y) {
      if (++s.steps > n) return false;
      s.from = s.to;
      s.to = (s.to + s.dir + n) % n;
    }
    if (row[s.from] > y) return false;
    s.edge.set(fx[s.from], fy[s.from], fx[s.to], fy[s.to], y);
    return true;
  };
  Side left{top, top, -1, 0, {}}, right{top, top, 1, 0, {}};
  int32_t y = std::max(row[top], clip.top);
  const int32_t end = std::min(lastRow, clip.bottom);
  left.to = (top - 1 + n) % n;
  right.to = (top + 1) % n;
  if (y >= end || !reach(left, y) || !reach(right, y)) return;
  for (;;) {
    const int32_t l = std::max(left.edge.column(), clip.left);
    const int32_t r = std::min(right.edge.column(), clip.right);
    if (r > l) span(y, l, r - l);
    if (++y >= end) return;
    if (row[left.to] <= y) {
      if (!reach(left, y)) return;
    } else {
      left.edge.advance();
    }
    if (row[right.to] <= y) {
      if (!reach(right, y)) return;
    } else {
      right.edge.advance();
    }
  }
}

template <class Span>
void scanConvert(const ScreenVertex* v, int32_t n, int32_t width, int32_t height, Span&& span) {
  scanConvert(v, n, ClipBox::whole(width, height), span);
}

}  // namespace soft
