#pragma once
// Rotations as quaternions (w the scalar part) and as axis-angle pairs. A quaternion and the matrix
// made from it turn every point the same way: rotatePointByQuat(p, q) == p * q.makeMatrix().

#include "Core/code/Matrix.h"

struct AngAxisF;

struct QuatF {
  float x, y, z, w;

  QuatF() = default;  // unset
  constexpr QuatF(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  explicit QuatF(const EulerF& e) { set(e); }

  QuatF& operator*=(const QuatF& a);  // this = this (x) a
  QuatF& operator/=(const QuatF& a);  // this = this (x) a^-1
  QuatF& operator+=(const QuatF& a);
  QuatF& operator-=(const QuatF& a);
  QuatF& operator*=(float s);
  QuatF& operator/=(float s);
  QuatF& square();     // this = this (x) this
  QuatF& inverse();    // the conjugate over the squared norm
  QuatF& normalize();  // length 1; a zero quaternion becomes the identity

  QuatF& set(const EulerF& e);            // makeMatrix() then equals e.makeMatrix()
  QuatF& set(const AngAxisF& a);          // the axis taken as given
  QuatF& set(const TMat3F& m);            // m's rotation; identity when m has none
  TMat3F* makeMatrix(TMat3F* out) const;  // out's rotation; its translation untouched

  QuatF& interpolate(const QuatF& a, const QuatF& b, float t);  // slerp on the shorter arc
  QuatF& interpolateTo(const QuatF& b, float t);                // interpolate(this, b, t)
};

struct AngAxisF {
  Point3F axis;
  float angle;  // radians

  AngAxisF() = default;  // unset
  constexpr AngAxisF(const Point3F& axis, float angle) : axis(axis), angle(angle) {}

  AngAxisF& set(const QuatF& q);  // a zero angle gets the axis (1, 0, 0)
  AngAxisF& set(const TMat3F& m);
  TMat3F* makeMatrix(TMat3F* out) const;
};

struct QuatTransformF {
  QuatF rotation;
  Point3F translation;
};

QuatF& mulQuat(const QuatF& a, const QuatF& b,
               QuatF& out);  // Hamilton product; out must not be a or b
Point3F& rotatePointByQuat(const Point3F& p, const QuatF& q, Point3F& out);  // q^-1 (x) p (x) q
Point3F& transformPointByQuat(const Point3F& p, const QuatTransformF& t, Point3F& out);

// ---------------------------------------------------------------------------

inline QuatF& mulQuat(const QuatF& a, const QuatF& b, QuatF& out) {
  assert(&a != &out && &b != &out);
  out.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  out.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  out.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
  out.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
  return out;
}

inline QuatF& QuatF::operator*=(const QuatF& a) {
  QuatF left = *this;
  mulQuat(left, a, *this);
  return *this;
}

inline QuatF& QuatF::operator+=(const QuatF& a) {
  x += a.x;
  y += a.y;
  z += a.z;
  w += a.w;
  return *this;
}
inline QuatF& QuatF::operator-=(const QuatF& a) {
  x -= a.x;
  y -= a.y;
  z -= a.z;
  w -= a.w;
  return *this;
}
inline QuatF& QuatF::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  w *= s;
  return *this;
}
inline QuatF& QuatF::operator/=(float s) {
  x /= s;
  y /= s;
  z /= s;
  w /= s;
  return *this;
}

inline QuatF& QuatF::interpolateTo(const QuatF& b, float t) {
  QuatF a = *this;
  return interpolate(a, b, t);
}
