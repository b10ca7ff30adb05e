#pragma once
// One polygon edge stepped down the rows in exact integer arithmetic. The
// end points are in 16.16 fixed point (truncated from the floats); column()
// is ceil of the edge's x on the current row, with no error building up over
// the rows, so two polygons sharing an edge meet without gap or overlap and
// the top-left rule holds exactly: a pixel whose sample point (x, y) lies on
// a left or top edge is covered, one on a right or bottom edge is not.

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft {

inline int64_t toFixed16(float value) { return int64_t(double(value) * 65536.0); }  // truncates

// ceil(fixed / 65536): the first row or column at or after a coordinate.
inline int32_t ceilFixed16(int64_t fixed) { return int32_t((fixed + 65535) >> 16); }

// floor(num / den) and the remainder num - q den (0 <= r < den), den > 0.
// The quotient is estimated by a floating-point division (truncated), far
// cheaper than a 64-bit integer one, and then made exact.
inline void floorDivMod(int64_t num, int64_t den, int64_t& q, int64_t& r) {
  q = int64_t(double(num) / double(den));
  r = num - q * den;
  // Truncated toward zero, a negative quotient is one too high: one step
  // back without a branch (the sign of a slope is no pattern a predictor
  // learns). The loops mend the rare estimate that rounding put further off.
  const int64_t below = r >> 63;
  q += below;
  r += den & below;
  while (r < 0) {
    --q;
    r += den;
  }
  while (r >= den) {
    ++q;
    r -= den;
  }
}

// The remainder and the slope are kept in units of 1/65536 of a row's height:
// the denominator of the 16.16 quotient (height times 65536) and the step's
// remainder are multiples of 65536, so the remainder's part below that never
// changes and never decides a borrow. All of it fits in 32 bits for
// positions in 16.16 within a few thousand pixels, so a side is 20 bytes.
class EdgeStepper {
 public:
  // Edge from (xa, ya) down to (xb, yb), ya < yb, set on row `row`.
  void set(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int32_t row) {
    const int64_t dy = yb - ya, dx = xb - xa;
    const int64_t den = dy * 65536;
    const int64_t num = xa * dy + (int64_t(row) * 65536 - ya) * dx;
    int64_t q, r;
    floorDivMod(num, den, q, r);
    // Held as the ceiling and what it lies above the edge's x, so that
    // column() is the quotient itself.
    if (r != 0) {
      ++q;
      r = den - r;
    }
    q_ = uint32_t(q);
    r_ = int32_t(r >> 16);
    den_ = int32_t(dy);
    int64_t stepQ, stepR;
    floorDivMod(dx, dy, stepQ, stepR);
    stepQ_ = uint32_t(stepQ);
    stepR_ = int32_t(stepR);
  }
  int32_t column() const { return int32_t(q_); }
  void advance() {
    // Without a branch: whether the remainder borrows depends on the slope
    // and is no pattern a predictor can learn.
    r_ -= stepR_;
    const int32_t borrow = r_ >> 31;  // -1 when it went below 0
    r_ += den_ & borrow;
    // Unsigned: an edge stepped past its end (into the sorter's sink) may
    // wrap, harmlessly.
    q_ += stepQ_ - uint32_t(borrow);
  }

 private:
  friend class EdgePair;
  // x on the current row is q_ - (r_ + f) / den_ for a fixed 0 <= f < 1,
  // 0 <= r_ < den_; each row adds stepQ_ + stepR_ / den_ to it.
  uint32_t q_ = 0, stepQ_ = 0;
  int32_t r_ = 0, den_ = 1, stepR_ = 0;
};

// Two edges stepped side by side, a polygon's left and right, each lane just
// as an EdgeStepper steps one (in SSE2 lanes where there are some).
class EdgePair {
 public:
  // The columns both lanes are clamped to.
  struct Bounds {
    int16_t lo, hi;
#if defined(__SSE2__)
    __m128i packedLo, packedHi;
    Bounds(int32_t low, int32_t high)
        : lo(int16_t(low)),
          hi(int16_t(high)),
          packedLo(_mm_set1_epi16(lo)),
          packedHi(_mm_set1_epi16(hi)) {}
#else
    Bounds(int32_t low, int32_t high) : lo(int16_t(low)), hi(int16_t(high)) {}
#endif
  };

  void put(int32_t lane, const EdgeStepper& e) {
    q_[lane] = e.q_, stepQ_[lane] = e.stepQ_;
    r_[lane] = e.r_, den_[lane] = e.den_, stepR_[lane] = e.stepR_;
  }
  EdgeStepper get(int32_t lane) const {
    EdgeStepper e;
    e.q_ = q_[lane], e.stepQ_ = stepQ_[lane];
    e.r_ = r_[lane], e.den_ = den_[lane], e.stepR_ = stepR_[lane];
    return e;
  }
  // Steps both edges a row; returns their columns, clamped to the bounds
  // (which lie within 16 bits), lane 0 in the low half.
  uint32_t advance(const Bounds& b) {
#if defined(__SSE2__)
    __m128i r = _mm_sub_epi32(load(r_), load(stepR_));
    const __m128i borrow = _mm_srai_epi32(r, 31);
    r = _mm_add_epi32(r, _mm_and_si128(load(den_), borrow));
    store(r_, r);
    const __m128i q = _mm_add_epi32(load(q_), _mm_sub_epi32(load(stepQ_), borrow));
    store(q_, q);
    // Saturated to 16 bits first: the bounds lie inside, so the clamp is
    // the same.
    const __m128i columns =
        _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(q, q), b.packedLo), b.packedHi);
    return uint32_t(_mm_cvtsi128_si32(columns));
#else
    uint32_t columns = 0;
    for (int32_t lane = 0; lane < 2; ++lane) {
      EdgeStepper e = get(lane);
      e.advance();
      put(lane, e);
      columns |= uint32_t(uint16_t(std::clamp<int32_t>(e.column(), b.lo, b.hi))) << (16 * lane);
    }
    return columns;
#endif
  }

 private:
#if defined(__SSE2__)
  template <class T>
  static __m128i load(const T* two) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(two));
  }
  template <class T>
  static void store(T* two, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(two), v);
  }
#endif
  uint32_t q_[2] = {0, 0}, stepQ_[2] = {0, 0};
  int32_t r_[2] = {0, 0}, den_[2] = {1, 1}, stepR_[2] = {0, 0};
};

}  // namespace soft
