#include "Core/code/Box.h"

#include <cmath>

Box3F& rotateBox(const Box3F& box, const TMat3F& m, Box3F& out) {
  Point3F centre = (box.minimum + box.maximum) * 0.5f;
  Point3F half = (box.maximum - box.minimum) * 0.5f;
  Point3F turned;
  mulPointByRotation(centre, m, turned);
  float e[3];
  for (int j = 0; j < 3; j++)
    e[j] = std::fabs(m.m[0][j]) * half.x + std::fabs(m.m[1][j]) * half.y +
           std::fabs(m.m[2][j]) * half.z;
  Point3F extent(e[0], e[1], e[2]);
  out.minimum = turned - extent;
  out.maximum = turned + extent;
  return out;
}

Box3F& transformBox(const Box3F& box, const TMat3F& m, Box3F& out) {
  rotateBox(box, m, out);
  out.minimum += m.translation;
  out.maximum += m.translation;
  return out;
}
