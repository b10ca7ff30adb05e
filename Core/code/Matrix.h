#pragma once
// TMat3F: a 3 x 3 rotation with a translation. Points are row vectors: p' = p * m + translation,
// and the product A * B applies A first. Outputs of the products must not be one of the inputs.

#include <cassert>
#include <cstdint>

#include "Core/code/Euler.h"
#include "Core/code/Point.h"

struct TMat3F {
  enum : uint32_t {
    HasRotation = 1u << 0,     // the rotation may differ from the identity
    HasTranslation = 1u << 1,  // the translation may differ from zero
    HasScale = 1u << 2,        // set by callers only; cleared by every rotation setter
  };

  uint32_t flags;
  float m[3][3];  // row-major
  Point3F translation;

  TMat3F() = default;  // unset
  TMat3F(const EulerF& angles, const Point3F& position) { set(angles, position); }

  TMat3F& identityRotation();
  TMat3F& identity();
  TMat3F& setRotation(const EulerF& angles);
  TMat3F& set(const EulerF& angles, const Point3F& position);
  EulerF& getAngles(EulerF& out) const;  // matrixToEuler

  TMat3F& inverse();                   // inverseRotation, then translation = -t * m'
  TMat3F& inverseRotation();           // transpose; adjugate / determinant when HasScale
  TMat3F& transpose();                 // of the 3 x 3 part
  float determinant() const;           // of the 3 x 3 part
  TMat3F& adjoint(TMat3F& out) const;  // the transposed cofactors into out's 3 x 3 part
};

Point3F& mulPointByRotation(const Point3F& p, const TMat3F& m, Point3F& out);  // p * m
Point3F& rotatePoint3F(const Point3F& p, const TMat3F& m, Point3F& out);       // p * m
Point3F& mulPointByMatrix(const Point3F& p, const TMat3F& m, Point3F& out);    // p * m + t
Point3F& transformPoint(const Point3F& p, const TMat3F& m, Point3F& out);      // p * m + t
Point3F& mulPointByTransposedRotation(const Point3F& p, const TMat3F& m, Point3F& out);  // p * mT
Point3F& mulPointByInverseMatrix(const Point3F& p, const TMat3F& m, Point3F& out);  // (p - t) * mT

TMat3F& mulMatrix(const TMat3F& a, const TMat3F& b, TMat3F& out);       // full product
TMat3F& concatMatrices(const TMat3F& a, const TMat3F& b, TMat3F& out);  // mulMatrix
TMat3F& mulRotation(const TMat3F& a, const TMat3F& b, TMat3F& out);  // out's translation untouched
TMat3F& mulMatrixKeepTranslation(const TMat3F& a, const TMat3F& b, TMat3F& out);  // t = b.t
TMat3F& mulMatrixNoOffset(const TMat3F& a, const TMat3F& b, TMat3F& out);         // t = a.t * b.m
TMat3F& translateMatrixLocal(const Point3F& p, const TMat3F& m,
                             TMat3F& out);  // m moved by p in its frame

// ---------------------------------------------------------------------------
// Inline bodies: the inner loops of the shape, terrain and view code. Straight-line, no branches.

inline Point3F& mulPointByRotation(const Point3F& p, const TMat3F& m, Point3F& out) {
  assert(&p != &out);
  float x = p.x, y = p.y, z = p.z;
  out.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0];
  out.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1];
  out.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2];
  return out;
}

inline Point3F& rotatePoint3F(const Point3F& p, const TMat3F& m, Point3F& out) {
  return mulPointByRotation(p, m, out);
}

inline Point3F& mulPointByMatrix(const Point3F& p, const TMat3F& m, Point3F& out) {
  assert(&p != &out);
  float x = p.x, y = p.y, z = p.z;
  out.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.translation.x;
  out.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.translation.y;
  out.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.translation.z;
  return out;
}

inline Point3F& transformPoint(const Point3F& p, const TMat3F& m, Point3F& out) {
  return mulPointByMatrix(p, m, out);
}

inline Point3F& mulPointByTransposedRotation(const Point3F& p, const TMat3F& m, Point3F& out) {
  assert(&p != &out);
  float x = p.x, y = p.y, z = p.z;
  out.x = x * m.m[0][0] + y * m.m[0][1] + z * m.m[0][2];
  out.y = x * m.m[1][0] + y * m.m[1][1] + z * m.m[1][2];
  out.z = x * m.m[2][0] + y * m.m[2][1] + z * m.m[2][2];
  return out;
}

inline Point3F& mulPointByInverseMatrix(const Point3F& p, const TMat3F& m, Point3F& out) {
  Point3F d = p - m.translation;
  return mulPointByTransposedRotation(d, m, out);
}

namespace matrixDetail {

inline void mulRotationPart(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  assert(&a != &out && &b != &out);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
}

}  // namespace matrixDetail

inline TMat3F& mulMatrix(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  mulPointByMatrix(a.translation, b, out.translation);
  out.flags = a.flags | b.flags;
  return out;
}

inline TMat3F& concatMatrices(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  return mulMatrix(a, b, out);
}

inline TMat3F& mulRotation(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  out.flags = (a.flags | b.flags) & (TMat3F::HasRotation | TMat3F::HasScale);
  return out;
}

inline TMat3F& mulMatrixKeepTranslation(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  out.translation = b.translation;
  out.flags = a.flags | b.flags;
  return out;
}

inline TMat3F& mulMatrixNoOffset(const TMat3F& a, const TMat3F& b, TMat3F& out) {
  matrixDetail::mulRotationPart(a, b, out);
  mulPointByRotation(a.translation, b, out.translation);
  out.flags = a.flags | b.flags;
  return out;
}

inline TMat3F& translateMatrixLocal(const Point3F& p, const TMat3F& m, TMat3F& out) {
  assert(&m != &out);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) out.m[i][j] = m.m[i][j];
  mulPointByMatrix(p, m, out.translation);
  out.flags = m.flags;
  return out;
}
