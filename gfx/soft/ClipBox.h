#pragma once
// The pixels a 3-D drawing may write: columns [left, right) and rows
// [top, bottom) of the target, the surface's drawable rectangle.

#include <cstdint>

namespace soft {

struct ClipBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  static ClipBox whole(int32_t width, int32_t height) { return {0, 0, width, height}; }
};

}  // namespace soft
