#pragma once
// Points and vectors: Point2I, Point2F, Point3F, Point3I, and the products and lengths on them.

#include <bit>
#include <cstdint>

#include "Core/code/MathUtil.h"

struct Point2I {
  int32_t x, y;

  Point2I() = default;  // unset
  constexpr Point2I(int32_t x, int32_t y) : x(x), y(y) {}

  Point2I& operator+=(const Point2I& b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Point2I& operator-=(const Point2I& b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  Point2I& addScalar(int32_t v) {
    x += v;
    y += v;
    return *this;
  }
  Point2I& subScalar(int32_t v) {
    x -= v;
    y -= v;
    return *this;
  }
  bool operator==(const Point2I& b) const = default;
};

struct Point2F {
  float x, y;

  Point2F() = default;  // unset
  constexpr Point2F(float x, float y) : x(x), y(y) {}

  Point2F& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  float len() const { return std::sqrt(x * x + y * y); }
};

struct Point3F {
  float x, y, z;

  Point3F() = default;  // unset
  constexpr Point3F(float x, float y, float z) : x(x), y(y), z(z) {}

  Point3F& setXYZ(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
  }
  Point3F& set(float nx, float ny, float nz) { return setXYZ(nx, ny, nz); }

  Point3F& operator+=(const Point3F& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  Point3F& operator-=(const Point3F& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  Point3F& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Point3F& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  Point3F operator+(const Point3F& b) const { return {x + b.x, y + b.y, z + b.z}; }
  Point3F operator-(const Point3F& b) const { return {x - b.x, y - b.y, z - b.z}; }
  Point3F operator*(float s) const { return {x * s, y * s, z * s}; }
  Point3F operator/(float s) const { return {x / s, y / s, z / s}; }
  Point3F& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }

  float len() const;                   // exact length
  float lenApprox() const;             // vectorLengthFast
  Point3F& normalize();                // length 1; a zero vector stays zero
  Point3F& normalizeTo(float length);  // the given length; a zero vector stays zero
  bool isZero() const;                 // every component within 1e-6 of 0
};

// Integer vector of the exact sign tests (SignTests.h).
struct Point3I {
  int32_t x, y, z;
};

float dotProduct(const Point3F& a, const Point3F& b);
float dotPoint3F(const Point3F& a, const Point3F& b);
float dotProduct2(const Point2F& a, const Point2F& b);
Point3F& crossProduct(const Point3F& a, const Point3F& b, Point3F& out);  // out must not be a or b
float vectorLength(const Point3F& p);
float vectorLengthFast(const Point3F& p);  // never below the length, at most ~6.1 % above
float mDistance(const Point3F& a, const Point3F& b);
float mDistanceApprox(const Point3F& a, const Point3F& b);

// ---------------------------------------------------------------------------

inline float dotProduct(const Point3F& a, const Point3F& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float dotPoint3F(const Point3F& a, const Point3F& b) { return dotProduct(a, b); }
inline float dotProduct2(const Point2F& a, const Point2F& b) { return a.x * b.x + a.y * b.y; }

inline Point3F& crossProduct(const Point3F& a, const Point3F& b, Point3F& out) {
  out.x = a.y * b.z - a.z * b.y;
  out.y = a.z * b.x - a.x * b.z;
  out.z = a.x * b.y - a.y * b.x;
  return out;
}

inline float vectorLength(const Point3F& p) { return std::sqrt(dotProduct(p, p)); }

// The square root by halving the float's exponent: (bits >> 1) + 0x1FC00000. No division, no sqrt.
inline float vectorLengthFast(const Point3F& p) {
  float s = dotProduct(p, p);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(s) >> 1) + 0x1FC00000u);
}

inline float mDistance(const Point3F& a, const Point3F& b) { return vectorLength(a - b); }
inline float mDistanceApprox(const Point3F& a, const Point3F& b) { return vectorLengthFast(a - b); }

inline float Point3F::len() const { return vectorLength(*this); }
inline float Point3F::lenApprox() const { return vectorLengthFast(*this); }

inline Point3F& Point3F::normalize() { return normalizeTo(1.0f); }

inline Point3F& Point3F::normalizeTo(float length) {
  float current = len();
  if (current > 0.0f) *this *= length / current;
  return *this;
}

inline bool Point3F::isZero() const {
  constexpr float e = 1e-6f;
  return std::fabs(x) <= e && std::fabs(y) <= e && std::fabs(z) <= e;
}
