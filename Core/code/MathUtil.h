#pragma once
// Scalar maths: constants, trigonometry, square roots, rounding and angle wrapping.

#include <cmath>
#include <cstdint>

constexpr float mPiF = 3.14159265f;
constexpr float mHalfPiF = 1.57079633f;
constexpr float m2PiF = 6.2831855f;  // the float nearest 2 pi, used by wrapAngle
constexpr double mPiD = 3.14159265358979323846;
constexpr double m2PiD = 6.28318530717958647692;

inline float mSin(float a);
inline float mCos(float a);
inline float mAtan2(float x, float y);  // NOTE the order: arc tangent of y / x
inline float mSqrt(float x);
inline float squareRootF(float x);
inline float mHypot(float x, float y);   // sqrt(x*x + y*y) in float
inline float mHypotF(float x, float y);  // the same, computed in double

inline bool absLess(float a, float b);                 // |a| < |b|; false when either is NaN
inline void roundToInt(const float* x, int* out);      // current rounding mode (nearest even)
inline void floatToFixed16(const float* x, int* out);  // round(x * 65536): 16.16 fixed point
inline void sinCos(const float* angle, float* sinOut, float* cosOut);

float wrapAngle(float a);         // into [0, 2 pi)
double wrapAngleD(double a);      // into [0, 2 pi), in double
int32_t fixedCos(int32_t angle);  // 65536 units per turn in; 16.16 fixed point out

// ---------------------------------------------------------------------------

inline float mSin(float a) { return std::sin(a); }
inline float mCos(float a) { return std::cos(a); }
inline float mAtan2(float x, float y) { return std::atan2(y, x); }
inline float mSqrt(float x) { return std::sqrt(x); }
inline float squareRootF(float x) { return std::sqrt(x); }
inline float mHypot(float x, float y) { return std::sqrt(x * x + y * y); }

inline float mHypotF(float x, float y) {
  double dx = x, dy = y;
  return float(std::sqrt(dx * dx + dy * dy));
}

// Magnitudes, not squares: squares of very small or large values underflow to 0 or overflow.
inline bool absLess(float a, float b) { return std::fabs(a) < std::fabs(b); }

inline void roundToInt(const float* x, int* out) { *out = int(std::lrintf(*x)); }

inline void floatToFixed16(const float* x, int* out) { *out = int(std::lrintf(*x * 65536.0f)); }

inline void sinCos(const float* angle, float* sinOut, float* cosOut) {
  *sinOut = std::sin(*angle);
  *cosOut = std::cos(*angle);
}
