#pragma once
// TMat2F: the 2-D form of TMat3F, with the same conventions: row vectors, p' = p * m + translation,
// A * B applies A first, the flag bits of TMat3F. Outputs must not be one of the inputs.

#include <cassert>
#include <cstdint>

#include "Core/code/Matrix.h"

struct TMat2F {
  uint32_t flags;  // TMat3F::HasRotation, HasTranslation, HasScale
  float m[2][2];   // row-major
  Point2F translation;

  TMat2F() = default;  // unset
};

Point2F& mulPointByRotation(const Point2F& p, const TMat2F& m, Point2F& out);  // p * m
Point2F& mulPointByMatrix(const Point2F& p, const TMat2F& m, Point2F& out);    // p * m + t

TMat2F& mulMatrix(const TMat2F& a, const TMat2F& b, TMat2F& out);    // full product
TMat2F& mulRotation(const TMat2F& a, const TMat2F& b, TMat2F& out);  // out's translation untouched
TMat2F& mulMatrixKeepTranslation(const TMat2F& a, const TMat2F& b, TMat2F& out);  // t = b.t
TMat2F& mulMatrixNoOffset(const TMat2F& a, const TMat2F& b, TMat2F& out);         // t = a.t * b.m

// ---------------------------------------------------------------------------

inline Point2F& mulPointByRotation(const Point2F& p, const TMat2F& m, Point2F& out) {
  assert(&p != &out);
  float x = p.x, y = p.y;
  out.x = x * m.m[0][0] + y * m.m[1][0];
  out.y = x * m.m[0][1] + y * m.m[1][1];
  return out;
}

inline Point2F& mulPointByMatrix(const Point2F& p, const TMat2F& m, Point2F& out) {
  assert(&p != &out);
  float x = p.x, y = p.y;
  out.x = x * m.m[0][0] + y * m.m[1][0] + m.translation.x;
  out.y = x * m.m[0][1] + y * m.m[1][1] + m.translation.y;
  return out;
}

namespace matrixDetail {

inline void mulRotationPart(const TMat2F& a, const TMat2F& b, TMat2F& out) {
  assert(&a != &out && &b != &out);
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
}

}  // namespace matrixDetail

inline TMat2F& mulMatrix(const TMat2F& a, const TMat2F& b, TMat2F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  mulPointByMatrix(a.translation, b, out.translation);
  out.flags = a.flags | b.flags;
  return out;
}

inline TMat2F& mulRotation(const TMat2F& a, const TMat2F& b, TMat2F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  out.flags = (a.flags | b.flags) & (TMat3F::HasRotation | TMat3F::HasScale);
  return out;
}

inline TMat2F& mulMatrixKeepTranslation(const TMat2F& a, const TMat2F& b, TMat2F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  out.translation = b.translation;
  out.flags = a.flags | b.flags;
  return out;
}

inline TMat2F& mulMatrixNoOffset(const TMat2F& a, const TMat2F& b, TMat2F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  mulPointByRotation(a.translation, b, out.translation);
  out.flags = a.flags | b.flags;
  return out;
}
