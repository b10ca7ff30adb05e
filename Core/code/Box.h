#pragma once
// Axis-aligned boxes, and the box that holds a box turned by a matrix.

#include "Core/code/Matrix.h"

struct Box3F {
  Point3F minimum;
  Point3F maximum;

  Box3F() = default;  // unset
  constexpr Box3F(const Point3F& minimum, const Point3F& maximum)
      : minimum(minimum), maximum(maximum) {}
};

// The axis-aligned box holding the box turned by m's rotation (its translation ignored).
Box3F& rotateBox(const Box3F& box, const TMat3F& m, Box3F& out);
// rotateBox, then m's translation added to both corners.
Box3F& transformBox(const Box3F& box, const TMat3F& m, Box3F& out);
