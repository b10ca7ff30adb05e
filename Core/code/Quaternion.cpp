#include "Core/code/Quaternion.h"

#include <algorithm>
#include <cmath>

QuatF& QuatF::operator/=(const QuatF& a) {
  QuatF inv = a;
  inv.inverse();
  return *this *= inv;
}

QuatF& QuatF::square() {
  float w2 = w * 2.0f;
  float newW = w * w - (x * x + y * y + z * z);
  x *= w2;
  y *= w2;
  z *= w2;
  w = newW;
  return *this;
}

QuatF& QuatF::inverse() {
  float n = x * x + y * y + z * z + w * w;
  if (n == 1.0f) {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }
  float k = n == 0.0f ? 1.0f : 1.0f / n;
  x = -x * k;
  y = -y * k;
  z = -z * k;
  w = w * k;
  return *this;
}

QuatF& QuatF::normalize() {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n == 0.0f) {
    x = y = z = 0.0f;
    w = 1.0f;
    return *this;
  }
  x /= n;
  y /= n;
  z /= n;
  w /= n;
  return *this;
}

QuatF& QuatF::set(const EulerF& e) {
  // The half angles are taken negative: this matches the row-vector matrices of EulerF.
  float a = -e.x * 0.5f, b = -e.y * 0.5f, c = -e.z * 0.5f;
  float sa = std::sin(a), ca = std::cos(a);
  float sb = std::sin(b), cb = std::cos(b);
  float sc = std::sin(c), cc = std::cos(c);
  w = ca * cb * cc + sa * sb * sc;
  x = sa * cb * cc + ca * sb * sc;
  y = ca * sb * cc - sa * cb * sc;
  z = ca * cb * sc - sa * sb * cc;
  return *this;
}

QuatF& QuatF::set(const AngAxisF& a) {
  float half = a.angle * 0.5f;
  float s = std::sin(half);
  x = a.axis.x * s;
  y = a.axis.y * s;
  z = a.axis.z * s;
  w = std::cos(half);
  return *this;
}

QuatF& QuatF::set(const TMat3F& mat) {
  if (!(mat.flags & TMat3F::HasRotation)) {
    x = y = z = 0.0f;
    w = 1.0f;
    return *this;
  }
  const auto& m = mat.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0.0f) {
    w = std::sqrt(1.0f + trace) * 0.5f;
    float s = 4.0f * w;
    x = (m[2][1] - m[1][2]) / s;
    y = (m[0][2] - m[2][0]) / s;
    z = (m[1][0] - m[0][1]) / s;
    return *this;
  }
  // Near a half turn the trace form divides by almost nothing: start from the largest diagonal.
  if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    x = std::sqrt(std::max(0.0f, 1.0f + m[0][0] - m[1][1] - m[2][2])) * 0.5f;
    float s = 4.0f * x;
    w = (m[2][1] - m[1][2]) / s;
    y = (m[0][1] + m[1][0]) / s;
    z = (m[0][2] + m[2][0]) / s;
  } else if (m[1][1] >= m[2][2]) {
    y = std::sqrt(std::max(0.0f, 1.0f - m[0][0] + m[1][1] - m[2][2])) * 0.5f;
    float s = 4.0f * y;
    w = (m[0][2] - m[2][0]) / s;
    x = (m[0][1] + m[1][0]) / s;
    z = (m[1][2] + m[2][1]) / s;
  } else {
    z = std::sqrt(std::max(0.0f, 1.0f - m[0][0] - m[1][1] + m[2][2])) * 0.5f;
    float s = 4.0f * z;
    w = (m[1][0] - m[0][1]) / s;
    x = (m[0][2] + m[2][0]) / s;
    y = (m[1][2] + m[2][1]) / s;
  }
  if (w < 0.0f) {
    x = -x;
    y = -y;
    z = -z;
    w = -w;
  }
  return *this;
}

TMat3F* QuatF::makeMatrix(TMat3F* out) const {
  if (x * x < 1e-12f && y * y < 1e-12f && z * z < 1e-12f) {
    out->identityRotation();
    return out;
  }
  float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
  auto& m = out->m;
  m[0][0] = 1.0f - (y * y2 + z * z2);
  m[0][1] = x * y2 - w * z2;
  m[0][2] = x * z2 + w * y2;
  m[1][0] = x * y2 + w * z2;
  m[1][1] = 1.0f - (x * x2 + z * z2);
  m[1][2] = y * z2 - w * x2;
  m[2][0] = x * z2 - w * y2;
  m[2][1] = y * z2 + w * x2;
  m[2][2] = 1.0f - (x * x2 + y * y2);
  out->flags = (out->flags | TMat3F::HasRotation) & ~TMat3F::HasScale;
  return out;
}

QuatF& QuatF::interpolate(const QuatF& a, const QuatF& b, float t) {
  double c = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  double sign = 1.0;
  if (c < 0.0) {
    c = -c;
    sign = -1.0;
  }
  double s0, s1;
  if (1.0 - c > 1e-5) {
    double omega = std::acos(c);
    double sinOmega = std::sin(omega);
    s0 = std::sin((1.0 - t) * omega) / sinOmega;
    s1 = sign * std::sin(t * omega) / sinOmega;
  } else {
    s0 = 1.0 - t;
    s1 = sign * t;
  }
  x = float(s0 * a.x + s1 * b.x);
  y = float(s0 * a.y + s1 * b.y);
  z = float(s0 * a.z + s1 * b.z);
  w = float(s0 * a.w + s1 * b.w);
  return *this;
}

AngAxisF& AngAxisF::set(const QuatF& q) {
  // Clamped: a quaternion a little off unit length must not make arccos undefined.
  angle = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f));
  float s = std::sin(angle * 0.5f);
  if (std::fabs(s) < 1e-6f) {
    axis.setXYZ(1.0f, 0.0f, 0.0f);
    angle = 0.0f;
    return *this;
  }
  axis.setXYZ(q.x / s, q.y / s, q.z / s);
  return *this;
}

AngAxisF& AngAxisF::set(const TMat3F& m) {
  QuatF q;
  q.set(m);
  return set(q);
}

TMat3F* AngAxisF::makeMatrix(TMat3F* out) const {
  QuatF q;
  q.set(*this);
  return q.makeMatrix(out);
}

Point3F& rotatePointByQuat(const Point3F& p, const QuatF& q, Point3F& out) {
  QuatF inv = q;
  inv.inverse();
  QuatF pq(p.x, p.y, p.z, 0.0f), left, result;
  mulQuat(inv, pq, left);
  mulQuat(left, q, result);
  out.setXYZ(result.x, result.y, result.z);
  return out;
}

Point3F& transformPointByQuat(const Point3F& p, const QuatTransformF& t, Point3F& out) {
  rotatePointByQuat(p, t.rotation, out);
  out += t.translation;
  return out;
}
