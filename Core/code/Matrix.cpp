#include "Core/code/Matrix.h"

#include <cmath>
#include <utility>

TMat3F& TMat3F::identityRotation() {
  m[0][0] = 1.0f;
  m[0][1] = 0.0f;
  m[0][2] = 0.0f;
  m[1][0] = 0.0f;
  m[1][1] = 1.0f;
  m[1][2] = 0.0f;
  m[2][0] = 0.0f;
  m[2][1] = 0.0f;
  m[2][2] = 1.0f;
  flags &= ~(HasRotation | HasScale);
  return *this;
}

TMat3F& TMat3F::identity() {
  flags = 0;
  identityRotation();
  translation.setXYZ(0.0f, 0.0f, 0.0f);
  return *this;
}

TMat3F& TMat3F::setRotation(const EulerF& angles) { return angles.makeMatrix(*this); }

TMat3F& TMat3F::set(const EulerF& angles, const Point3F& position) {
  flags = 0;
  translation = position;
  angles.makeMatrix(*this);
  flags |= HasTranslation;
  return *this;
}

EulerF& TMat3F::getAngles(EulerF& out) const {
  matrixToEuler(out, *this);
  return out;
}

TMat3F& TMat3F::transpose() {
  std::swap(m[0][1], m[1][0]);
  std::swap(m[0][2], m[2][0]);
  std::swap(m[1][2], m[2][1]);
  return *this;
}

float TMat3F::determinant() const {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

TMat3F& TMat3F::adjoint(TMat3F& out) const {
  assert(&out != this);
  out.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  out.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  out.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  out.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  out.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  out.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  out.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  out.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  out.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return out;
}

TMat3F& TMat3F::inverseRotation() {
  if (!(flags & HasScale)) return transpose();

  // The magnitude is tested, so a mirrored (negative determinant) scaled matrix is inverted too.
  float det = determinant();
  if (std::fabs(det) < 1e-6f) return *this;
  TMat3F adj;
  adjoint(adj);
  float k = 1.0f / det;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[i][j] = adj.m[i][j] * k;
  return *this;
}

TMat3F& TMat3F::inverse() {
  inverseRotation();
  Point3F t = translation;
  t.negate();
  mulPointByRotation(t, *this, translation);
  return *this;
}
