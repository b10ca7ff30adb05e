#pragma once
// Rectangles given by two corners. RectI corners are both inclusive in the graphics library.

#include "Core/code/Point.h"

struct RectI {
  int32_t x0, y0;  // upper left
  int32_t x1, y1;  // lower right

  RectI() = default;  // unset
  constexpr RectI(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
      : x0(x0), y0(y0), x1(x1), y1(y1) {}
  constexpr RectI(const Point2I& upperLeft, const Point2I& lowerRight)
      : x0(upperLeft.x), y0(upperLeft.y), x1(lowerRight.x), y1(lowerRight.y) {}

  RectI& setCorners(int32_t nx0, int32_t ny0, int32_t nx1, int32_t ny1) {
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return *this;
  }
  Point2I upperLeft() const { return {x0, y0}; }
  Point2I lowerRight() const { return {x1, y1}; }
  bool operator==(const RectI& b) const = default;
};

struct RectF {
  float x0, y0;
  float x1, y1;

  RectF() = default;  // unset
  constexpr RectF(float x0, float y0, float x1, float y1) : x0(x0), y0(y0), x1(x1), y1(y1) {}
};
