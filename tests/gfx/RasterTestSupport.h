#pragma once
// Helpers of the rasteriser tests: an independent reference rasteriser (a
// plain edge-function test of every pixel's sample point) and small
// polygon builders.

#include <cstdint>
#include <vector>

#include "gfx/soft/PolySetup.h"

namespace rastertest {

// Vertex positions as the rasteriser sees them: 16.16, truncated.
inline int64_t fixed(float value) { return int64_t(double(value) * 65536.0); }

// Covers pixel (x, y) when its sample point (x, y) lies inside the clockwise
// polygon, with the top-left rule: a point on an edge counts when the edge
// is a left edge (runs up the screen) or a top edge (horizontal, inside
// below it). Exact integer arithmetic on the 16.16 positions.
inline bool covers(const soft::ScreenVertex* v, int32_t n, int32_t x, int32_t y) {
  const int64_t px = int64_t(x) * 65536, py = int64_t(y) * 65536;
  for (int32_t i = 0; i < n; ++i) {
    const soft::ScreenVertex& a = v[i];
    const soft::ScreenVertex& b = v[(i + 1) % n];
    const int64_t ax = fixed(a.x), ay = fixed(a.y), bx = fixed(b.x), by = fixed(b.y);
    // Inside a clockwise (y down) polygon: cross > 0.
    const __int128 cross = __int128(bx - ax) * (py - ay) - __int128(by - ay) * (px - ax);
    if (cross < 0) return false;
    if (cross == 0) {
      const bool leftEdge = by < ay;             // runs up the screen
      const bool topEdge = by == ay && bx > ax;  // horizontal, polygon below
      if (!leftEdge && !topEdge) return false;
    }
  }
  return true;
}

// Write counts of the reference over a width x height grid.
inline std::vector<int> referenceCoverage(const soft::ScreenVertex* v, int32_t n, int32_t width,
                                          int32_t height) {
  std::vector<int> count(size_t(width * height), 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (covers(v, n, x, y)) ++count[size_t(y * width + x)];
  return count;
}

inline soft::ScreenVertex at(float x, float y, float q = 1.0f) {
  soft::ScreenVertex v;
  v.x = x, v.y = y, v.q = q;
  return v;
}

}  // namespace rastertest
