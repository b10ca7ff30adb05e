#pragma once
// Rectangles and lines of the toolkit's drawing, in buffer pixels.

#include <cstdint>

struct TBRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// Both end points are drawn.
struct TBLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TBPoint {
  int32_t x = 0, y = 0;
};
