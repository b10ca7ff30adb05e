#pragma once
// Two doubles worked side by side (a texture point's u and v, or a span's
// two ends), in one SSE2 register where there is one. Each packed operation
// rounds exactly as its scalar form, so the results are bit for bit those
// of the two scalar computations.

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/soft/SpanFill.h"

namespace soft {

struct IntPair {
  int32_t lo, hi;
};

#if defined(__SSE2__)

struct DoublePair {
  __m128d p;
  DoublePair(double lo, double hi) : p(_mm_set_pd(hi, lo)) {}
  explicit DoublePair(double both) : p(_mm_set1_pd(both)) {}
  explicit DoublePair(__m128d packed) : p(packed) {}
  // Two neighbouring ints, converted.
  static DoublePair fromInts(const int32_t* two) {
    return DoublePair(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(two))));
  }
  double lo() const { return _mm_cvtsd_f64(p); }
  double hi() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(p, p)); }
  DoublePair bothLo() const { return DoublePair(_mm_unpacklo_pd(p, p)); }
  DoublePair bothHi() const { return DoublePair(_mm_unpackhi_pd(p, p)); }
};

inline DoublePair operator+(DoublePair a, DoublePair b) { return DoublePair(_mm_add_pd(a.p, b.p)); }
inline DoublePair operator-(DoublePair a, DoublePair b) { return DoublePair(_mm_sub_pd(a.p, b.p)); }
inline DoublePair operator*(DoublePair a, DoublePair b) { return DoublePair(_mm_mul_pd(a.p, b.p)); }
inline DoublePair operator/(DoublePair a, DoublePair b) { return DoublePair(_mm_div_pd(a.p, b.p)); }

// Two ints, kept in a register.
struct IntLanes {
  __m128i i;
  void store(int32_t* two) const { _mm_storel_epi64(reinterpret_cast<__m128i*>(two), i); }
};

inline DoublePair toDoubles(IntLanes a) { return DoublePair(_mm_cvtepi32_pd(a.i)); }

// Both toward zero, saturating, NaN to the lowest value: truncToInt's rule.
inline IntLanes truncLanes(DoublePair a) {
  __m128d v = _mm_max_pd(a.p, _mm_set1_pd(-2147483648.0));  // keeps the second on NaN
  v = _mm_min_pd(v, _mm_set1_pd(2147483647.0));
  return {_mm_cvttpd_epi32(v)};
}

#else

struct DoublePair {
  double l, h;
  DoublePair(double lo, double hi) : l(lo), h(hi) {}
  explicit DoublePair(double both) : l(both), h(both) {}
  static DoublePair fromInts(const int32_t* two) { return {double(two[0]), double(two[1])}; }
  double lo() const { return l; }
  double hi() const { return h; }
  DoublePair bothLo() const { return DoublePair(l); }
  DoublePair bothHi() const { return DoublePair(h); }
};

inline DoublePair operator+(DoublePair a, DoublePair b) { return {a.l + b.l, a.h + b.h}; }
inline DoublePair operator-(DoublePair a, DoublePair b) { return {a.l - b.l, a.h - b.h}; }
inline DoublePair operator*(DoublePair a, DoublePair b) { return {a.l * b.l, a.h * b.h}; }
inline DoublePair operator/(DoublePair a, DoublePair b) { return {a.l / b.l, a.h / b.h}; }

struct IntLanes {
  IntPair i;
  void store(int32_t* two) const { two[0] = i.lo, two[1] = i.hi; }
};

inline DoublePair toDoubles(IntLanes a) { return {double(a.i.lo), double(a.i.hi)}; }
inline IntLanes truncLanes(DoublePair a) { return {{truncToInt(a.l), truncToInt(a.h)}}; }

#endif

}  // namespace soft
