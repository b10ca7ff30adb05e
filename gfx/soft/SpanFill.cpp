#include "gfx/soft/SpanFill.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "gfx/soft/DoublePair.h"

namespace soft {

namespace {

enum class Rule { Plain, ColourRow, Translucent, Shaded };

// Reciprocals 1/k of the perspective fillers; k = 0 holds 1. Made by the
// compiler, so a span reads them without a guard.
constexpr std::array<float, 513> kReciprocals = [] {
  std::array<float, 513> of{};
  of[0] = 1.0f;
  for (int k = 1; k <= 512; ++k) of[size_t(k)] = 1.0f / float(k);
  return of;
}();

int32_t bitsOf(uint32_t value) {
  int32_t k = 0;
  while (value >> k) ++k;
  return k;
}

void prepareSolid(FillContext& c, const PolygonGradients& g, const FillInputs& in) {
  c.g = g;
  c.table = in.colourTable;
  c.colour = uint8_t(in.fillColour);
  c.ds = truncToInt(g.shade.a);
  c.maxShade = std::max(0, truncToInt(g.maximumShade));
}

void prepareTextured(FillContext& c, const PolygonGradients& g, const FillInputs& in) {
  prepareSolid(c, g, in);
  c.texture = in.texture;
  c.stride = in.stride;
  c.height = in.height;
  const double su = in.stride, sv = in.height;
  c.g.u = {g.u.a * su, g.u.b * su, g.u.c * su};
  c.g.v = {g.v.a * sv, g.v.b * sv, g.v.c * sv};
  c.du = truncToInt(c.g.u.a);
  c.dv = truncToInt(c.g.v.a);
  c.maskU = uint32_t(in.stride - 1);
  c.shiftV = bitsOf(c.maskU);
  c.maskV = uint32_t(in.height - 1);
  c.limitU = uint32_t(in.stride) << 16;
  c.limitV = uint32_t(in.height) << 16;
}

// Shade start and step for a span, kept so that every pixel's row lies in
// 0 .. maxShade >> 16 (the step's truncation would otherwise let the last
// pixels of a long span drift past either end of the table).
inline void shadeForSpan(const FillContext& c, int32_t y, int32_t x, int32_t n, int32_t& s,
                         int32_t& ds) {
  s = std::clamp(truncToInt(c.g.shade.at(x, y)), 0, c.maxShade);
  ds = c.ds;
  if (n > 1) {
    const int64_t last = int64_t(s) + int64_t(ds) * (n - 1);
    if (last < 0 || last > c.maxShade) {
      const int64_t target = std::clamp<int64_t>(last, 0, c.maxShade);
      ds = int32_t((target - s) / (n - 1));
    }
  }
}

void spanNothing(const FillContext&, int32_t, int32_t, int32_t, uint8_t*) {}
void prepareNothing(FillContext&, const PolygonGradients&, const FillInputs&) {}

void spanSolid(const FillContext& c, int32_t, int32_t x, int32_t n, uint8_t* row) {
  std::memset(row + x, c.colour, size_t(n));
}

void spanShadedSolid(const FillContext& c, int32_t y, int32_t x, int32_t n, uint8_t* row) {
  int32_t s, ds;
  shadeForSpan(c, y, x, n, s, ds);
  uint8_t* d = row + x;
  const uint8_t* table = c.table + c.colour;  // in locals, as in Sampler
  // Unsigned steps: the step after the last pixel may leave the range (a sliver's gradient is
  // huge), and is never read.
  uint32_t shade = uint32_t(s);
  for (int32_t i = 0; i < n; ++i, shade += uint32_t(ds)) d[i] = table[(shade >> 16) << 8];
}

void spanTranslucentSolid(const FillContext& c, int32_t, int32_t x, int32_t n, uint8_t* row) {
  const uint8_t* blend = c.table + (uint32_t(c.colour) << 8);
  uint8_t* d = row + x;
  for (int32_t i = 0; i < n; ++i) d[i] = blend[d[i]];
}

// What a span's pixel loop reads of the context, held in locals: every
// pixel store is a byte store, which could alias the context and would make
// the compiler read it again for each pixel.
struct Sampler {
  const uint8_t* texture;
  const uint8_t* table;
  std::ptrdiff_t stride;
  uint32_t maskU, maskV;
  int32_t shiftV;
  int64_t lastTexel;
  // Columns and rows fit in 16 bits, so a texel's index is one multiply-add
  // of 16-bit pairs.
  bool narrow;
  // And the indices themselves fit in 16 bits.
  bool small;

  explicit Sampler(const FillContext& c)
      : texture(c.texture),
        table(c.table),
        stride(c.stride),
        maskU(c.maskU),
        maskV(c.maskV),
        shiftV(c.shiftV),
        lastTexel(int64_t(c.stride) * c.height - 1),
        narrow(c.stride > 0 && c.stride <= 32767 && c.height <= 32767),
        small(narrow && int64_t(c.stride) * c.height <= 65536) {}
};

template <Rule R, bool Transparent>
inline void put(const Sampler& c, uint8_t* d, uint8_t t, int32_t s) {
  if (Transparent && t == 0) return;
  if constexpr (R == Rule::Plain) *d = t;
  if constexpr (R == Rule::ColourRow) *d = c.table[t];
  if constexpr (R == Rule::Translucent) *d = c.table[(uint32_t(t) << 8) + *d];
  if constexpr (R == Rule::Shaded) *d = c.table[((s >> 16) << 8) + t];
}

template <bool Wrap>
inline uint8_t texel(const Sampler& c, int32_t u, int32_t v) {
  if constexpr (Wrap)
    return c
        .texture[(((uint32_t(v) >> 16) & c.maskV) << c.shiftV) + ((uint32_t(u) >> 16) & c.maskU)];
  else
    return c.texture[std::ptrdiff_t(v >> 16) * c.stride + (u >> 16)];
}

// Draws m pixels from (u, v) stepping (du, dv); returns the shade after them.
// The steps wrap at 32 bits (a wrapped texture repeats there), the shade's
// too: the step after a sliver's last pixel may leave the range, and is
// never read.
template <Rule R, bool Transparent, bool Wrap>
inline int32_t run(const Sampler& c, uint8_t* d, int32_t m, int32_t u, int32_t v, int32_t du,
                   int32_t dv, int32_t s, int32_t ds) {
  for (int32_t i = 0; i < m; ++i) {
    put<R, Transparent>(c, d + i, texel<Wrap>(c, u, v), s);
    u = int32_t(uint32_t(u) + uint32_t(du));
    v = int32_t(uint32_t(v) + uint32_t(dv));
    if constexpr (R == Rule::Shaded) s = int32_t(uint32_t(s) + uint32_t(ds));
  }
  return s;
}

#if defined(__SSE2__) && defined(__x86_64__)
constexpr int32_t kWideRun = 8;

// The opaque rules' run inside the texture in pieces of kWideRun pixels:
// each piece's texel indices (and shade rows) worked out side by side in
// SSE2 lanes, then its texels read and drawn; a texture of up to 65536
// texels takes each index and row out of its lane in one extraction. Every point lies inside the
// texture, so the 32-bit lanes hold what the 64-bit steps hold, and the
// pixels are the plain run's. Returns the pixels drawn (a multiple of
// kWideRun); the caller draws the rest.
template <Rule R>
inline void pixel(const uint8_t* table, uint8_t* d, uint8_t t, int32_t row) {
  if constexpr (R == Rule::Plain) *d = t;
  if constexpr (R == Rule::ColourRow) *d = table[t];
  if constexpr (R == Rule::Shaded) *d = table[row + t];
}

template <Rule R, int L>
inline void pixelOfLane(const uint8_t* texture, const uint8_t* table, uint8_t* d, __m128i index,
                        __m128i rows) {
  pixel<R>(table, d + L, texture[_mm_extract_epi16(index, 2 * L)],
           R == Rule::Shaded ? _mm_extract_epi16(rows, 2 * L) : 0);
}

// Four pixels from the 16-bit indices and rows in the low halves of the lanes.
template <Rule R>
inline void fourPixels(const uint8_t* texture, const uint8_t* table, uint8_t* d, __m128i index,
                       __m128i rows) {
  pixelOfLane<R, 0>(texture, table, d, index, rows);
  pixelOfLane<R, 1>(texture, table, d, index, rows);
  pixelOfLane<R, 2>(texture, table, d, index, rows);
  pixelOfLane<R, 3>(texture, table, d, index, rows);
}

template <Rule R, bool Small>
inline int32_t runInsideWide(const Sampler& c, uint8_t* d, int32_t m, int32_t u, int32_t v,
                             int32_t du, int32_t dv, int32_t s, int32_t ds) {
  const __m128i weights = _mm_set1_epi32(int32_t(uint32_t(c.stride) << 16 | 1u));
  const __m128i step = _mm_set_epi32(dv, du, dv, du);
  const __m128i step2 = _mm_add_epi32(step, step), step4 = _mm_add_epi32(step2, step2);
  const __m128i step8 = _mm_add_epi32(step4, step4);
  // Lanes (u, v) of pixels 0 and 1, and of 2 and 3.
  __m128i at01 = _mm_add_epi32(_mm_set_epi32(v, u, v, u), _mm_set_epi32(dv, du, 0, 0));
  __m128i at23 = _mm_add_epi32(at01, step2);
  const uint32_t s0 = uint32_t(s), ds0 = uint32_t(ds);
  __m128i shade =
      _mm_set_epi32(int32_t(s0 + 3 * ds0), int32_t(s0 + 2 * ds0), int32_t(s0 + ds0), int32_t(s0));
  const __m128i shadeStep4 = _mm_set1_epi32(int32_t(4 * ds0));
  const __m128i shadeStep8 = _mm_add_epi32(shadeStep4, shadeStep4);
  const uint8_t* const texture = c.texture;
  const uint8_t* const table = c.table;
  int32_t i = 0;
  for (; i + kWideRun <= m; i += kWideRun) {
    const __m128i at45 = _mm_add_epi32(at01, step4), at67 = _mm_add_epi32(at23, step4);
    const __m128i index0 = _mm_madd_epi16(
        _mm_packs_epi32(_mm_srai_epi32(at01, 16), _mm_srai_epi32(at23, 16)), weights);
    const __m128i index1 = _mm_madd_epi16(
        _mm_packs_epi32(_mm_srai_epi32(at45, 16), _mm_srai_epi32(at67, 16)), weights);
    __m128i rows0 = _mm_setzero_si128(), rows1 = rows0;
    if constexpr (R == Rule::Shaded) {
      rows0 = _mm_slli_epi32(_mm_srai_epi32(shade, 16), 8);
      rows1 = _mm_slli_epi32(_mm_srai_epi32(_mm_add_epi32(shade, shadeStep4), 16), 8);
      shade = _mm_add_epi32(shade, shadeStep8);
    }
    if constexpr (Small) {
      // Each index and row is the low half of its lane: one extraction each.
      fourPixels<R>(texture, table, d + i, index0, rows0);
      fourPixels<R>(texture, table, d + i + 4, index1, rows1);
    } else {
      alignas(16) int32_t index[kWideRun], rows[kWideRun];
      _mm_store_si128(reinterpret_cast<__m128i*>(index), index0);
      _mm_store_si128(reinterpret_cast<__m128i*>(index + 4), index1);
      _mm_store_si128(reinterpret_cast<__m128i*>(rows), rows0);
      _mm_store_si128(reinterpret_cast<__m128i*>(rows + 4), rows1);
#pragma GCC unroll 8
      for (int32_t l = 0; l < kWideRun; ++l) pixel<R>(table, d + i + l, texture[index[l]], rows[l]);
    }
    at01 = _mm_add_epi32(at01, step8);
    at23 = _mm_add_epi32(at23, step8);
  }
  return i;
}
#endif

// A run between two ends inside the texture, whose points all lie between
// them: the plain run's reads, stepped in 64 bits to save widening each
// coordinate.
template <Rule R, bool Transparent>
inline int32_t runInside(const Sampler& c, uint8_t* d, int32_t m, int64_t u, int64_t v, int64_t du,
                         int64_t dv, int32_t s, int32_t ds) {
#if defined(__SSE2__) && defined(__x86_64__)
  if constexpr (!Transparent && R != Rule::Translucent) {
    if (m >= kWideRun && c.narrow) {
      const int32_t done = c.small ? runInsideWide<R, true>(c, d, m, int32_t(u), int32_t(v),
                                                            int32_t(du), int32_t(dv), s, ds)
                                   : runInsideWide<R, false>(c, d, m, int32_t(u), int32_t(v),
                                                             int32_t(du), int32_t(dv), s, ds);
      d += done;
      m -= done;
      u += done * du;
      v += done * dv;
      if constexpr (R == Rule::Shaded) s = int32_t(uint32_t(s) + uint32_t(done) * uint32_t(ds));
    }
  }
#endif
  for (int32_t i = 0; i < m; ++i) {
    put<R, Transparent>(c, d + i, c.texture[(v >> 16) * c.stride + (u >> 16)], s);
    u += du;
    v += dv;
    if constexpr (R == Rule::Shaded) s = int32_t(uint32_t(s) + uint32_t(ds));
  }
  return s;
}

// A run whose ends fall outside the texture, which a span's perspective
// ends do when the depth changes steeply across it (the plane divided near
// q = 0): each read is held to the texture's bytes, so the pixels that read
// inside it are the ones the plain run draws. In 64 bits: the steps past
// the last pixel may leave 32.
template <Rule R, bool Transparent>
inline int32_t runHeldToTexture(const Sampler& c, uint8_t* d, int32_t m, int32_t u, int32_t v,
                                int32_t du, int32_t dv, int32_t s, int32_t ds) {
  int64_t uu = u, vv = v;
  for (int32_t i = 0; i < m; ++i) {
    const int64_t at = std::clamp<int64_t>((vv >> 16) * c.stride + (uu >> 16), 0, c.lastTexel);
    put<R, Transparent>(c, d + i, c.texture[at], s);
    uu += du;
    vv += dv;
    if constexpr (R == Rule::Shaded) s = int32_t(uint32_t(s) + uint32_t(ds));
  }
  return s;
}

// The perspective run: wrapped fillers read inside the texture by their
// masks, the others are held to it when a run's ends leave it.
template <Rule R, bool Transparent, bool Wrap>
inline int32_t perspectiveRun(const Sampler& c, bool inside, uint8_t* d, int32_t m, int32_t u,
                              int32_t v, int32_t du, int32_t dv, int32_t s, int32_t ds) {
  if constexpr (Wrap) return run<R, Transparent, true>(c, d, m, u, v, du, dv, s, ds);
  if (!inside) return runHeldToTexture<R, Transparent>(c, d, m, u, v, du, dv, s, ds);
  return runInside<R, Transparent>(c, d, m, u, v, du, dv, s, ds);
}

// A span of a list of up to kShortSpan pixels is drawn as one piece of that
// width: the texel points of all its lanes in two SSE2 registers, the
// pixels read, replaced where the span lies and written back in one store.
// The same texels and pixels as the run, without the run's loop, whose exit
// a scene's short spans of every length mispredict. Shaded spans keep the
// run: a shade row a lane costs more than the mispredict.
constexpr int32_t kShortSpan = 8;

#if defined(__SSE2__) && defined(__x86_64__)

// What the short pieces of a list share: how a texel's index follows from
// its column and row (one multiply-add of 16-bit pairs), usable while both
// fit in 16 bits.
struct ShortPieces {
  __m128i weights;  // (1, stride) pairs, (1, 1 << shiftV) when wrapped
  __m128i masks;    // (maskU, maskV) pairs, for the wrapped fillers
  bool usable;

  template <bool Wrap>
  static ShortPieces of(const FillContext& c) {
    ShortPieces p;
    const int32_t rowStep = Wrap ? int32_t(1) << c.shiftV : c.stride;
    p.usable = Wrap ? c.shiftV <= 14 && c.maskV <= 32767u
                    : c.stride > 0 && c.stride <= 32767 && c.height <= 32767;
    p.weights = _mm_set1_epi32(int32_t(uint32_t(rowStep) << 16 | 1u));
    p.masks = _mm_set_epi32(int32_t(c.maskV), int32_t(c.maskU), int32_t(c.maskV), int32_t(c.maskU));
    return p;
  }
};

// Lanes below m hold all ones: the 32-bit lanes of the texel indices, and
// the bytes of a piece.
struct PieceMasks {
  alignas(16) int32_t lanes[kShortSpan + 1][kShortSpan];
  uint64_t bytes[kShortSpan + 1];
};

constexpr PieceMasks kPieceMasks = [] {
  PieceMasks masks{};
  for (int32_t m = 0; m <= kShortSpan; ++m) {
    for (int32_t l = 0; l < kShortSpan; ++l) masks.lanes[m][l] = l < m ? -1 : 0;
    masks.bytes[m] = m == kShortSpan ? ~uint64_t(0) : (uint64_t(1) << (8 * m)) - 1;
  }
  return masks;
}();

// Draws m <= kShortSpan pixels from (u, v) stepping (du, dv), each pair
// side by side, as run() draws them; the ones past the span are written
// back as they were. The texel points of lanes past it are not kept: they
// read the first texel.
template <Rule R, bool Transparent, bool Wrap>
inline void shortPiece(const Sampler& c, const ShortPieces& p, uint8_t* d, int32_t m,
                       const int32_t* start, const int32_t* steps) {
  const __m128i uv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(start));
  const __m128i step = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(steps));
  // Lanes (u, v) of pixels 0 and 1, 2 and 3, ...: the steps wrap at 32 bits.
  const __m128i step2 =
      _mm_add_epi32(_mm_unpacklo_epi64(step, step), _mm_unpacklo_epi64(step, step));
  const __m128i step4 = _mm_add_epi32(step2, step2);
  const __m128i at01 = _mm_add_epi32(_mm_unpacklo_epi64(uv, uv), _mm_slli_si128(step, 8));
  const __m128i at23 = _mm_add_epi32(at01, step2);
  const __m128i at45 = _mm_add_epi32(at01, step4), at67 = _mm_add_epi32(at23, step4);
  auto texelPoint = [&p](__m128i at) {
    return Wrap ? _mm_and_si128(_mm_srli_epi32(at, 16), p.masks) : _mm_srai_epi32(at, 16);
  };
  __m128i index0 = _mm_madd_epi16(_mm_packs_epi32(texelPoint(at01), texelPoint(at23)), p.weights);
  __m128i index1 = _mm_madd_epi16(_mm_packs_epi32(texelPoint(at45), texelPoint(at67)), p.weights);
  if constexpr (!Wrap) {  // past the span the points may leave the texture
    const int32_t* lanes = kPieceMasks.lanes[m];
    index0 = _mm_and_si128(index0, _mm_load_si128(reinterpret_cast<const __m128i*>(lanes)));
    index1 = _mm_and_si128(index1, _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 4)));
  }
  // Two indices at a time through a 64-bit register.
  uint64_t pairs[kShortSpan / 2];
  pairs[0] = uint64_t(_mm_cvtsi128_si64(index0));
  pairs[1] = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index0, index0)));
  pairs[2] = uint64_t(_mm_cvtsi128_si64(index1));
  pairs[3] = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index1, index1)));
  uint64_t old;
  std::memcpy(&old, d, sizeof old);
  uint64_t pixels = 0, texels = 0;
#pragma GCC unroll 8
  for (int32_t l = 0; l < kShortSpan; ++l) {
    const uint8_t t = c.texture[l % 2 ? pairs[l / 2] >> 32 : uint32_t(pairs[l / 2])];
    uint8_t out = uint8_t(old >> (8 * l));
    put<R, false>(c, &out, t, 0);
    pixels |= uint64_t(out) << (8 * l);
    if constexpr (Transparent && R != Rule::Plain) texels |= uint64_t(t) << (8 * l);
  }
  uint64_t keep = kPieceMasks.bytes[m];
  if constexpr (Transparent) {  // texel 0 leaves its pixel
    const __m128i zero = _mm_cmpeq_epi8(
        _mm_cvtsi64_si128(int64_t(R == Rule::Plain ? pixels : texels)), _mm_setzero_si128());
    keep &= ~uint64_t(_mm_cvtsi128_si64(zero));
  }
  pixels = (pixels & keep) | (old & ~keep);
  std::memcpy(d, &pixels, sizeof pixels);
}

#endif

// The span routines are inlined into their span lists, as well as being
// called one span at a time.
template <Rule R, bool Transparent>
[[gnu::always_inline]] inline void spanAffine(const FillContext& c, int32_t y, int32_t x, int32_t n,
                                              uint8_t* row) {
  int32_t s = 0, ds = 0;
  if constexpr (R == Rule::Shaded) shadeForSpan(c, y, x, n, s, ds);
  run<R, Transparent, false>(Sampler(c), row + x, n, truncToInt(c.g.u.at(x, y)),
                             truncToInt(c.g.v.at(x, y)), c.du, c.dv, s, ds);
}

// What a perspective span's set-up reads of the context, u and v side by
// side; made once for a list of spans.
struct PerspectivePlanes {
  DoublePair uvA, uvB, uvC;
  double qA, qB, qC;
  uint32_t limitU, limitV;

  explicit PerspectivePlanes(const FillContext& c)
      : uvA(c.g.u.a, c.g.v.a),
        uvB(c.g.u.b, c.g.v.b),
        uvC(c.g.u.c, c.g.v.c),
        qA(c.g.depth.a),
        qB(c.g.depth.b),
        qC(c.g.depth.c),
        limitU(c.limitU),
        limitV(c.limitV) {}

  // q, u * q and v * q at a pixel, rounded as Plane::at rounds them.
  double depthAt(double x, double y) const { return qA * x + qB * y + qC; }
  DoublePair uvAt(double x, double y) const {
    return uvA * DoublePair(x) + uvB * DoublePair(y) + uvC;
  }

  // True when both coordinates lie inside the texture: a run whose first
  // and last pixels (or segment ends) do reads inside it at every pixel,
  // which lie between them.
  bool inside(IntPair uv) const { return (uint32_t(uv.lo) < limitU) & (uint32_t(uv.hi) < limitV); }
};

// A perspective span divides at its start and at each segment's end
// (segments end on columns that are multiples of kPerspectiveSegment, the
// last on the span's last pixel) and steps linearly between them. The first
// segment's length: a first segment of 3 pixels or fewer joins the next.
inline int32_t firstSegmentLength(int32_t x, int32_t n) {
  constexpr int32_t L = kPerspectiveSegment;
  if (n <= L) return n;
  const int32_t m = L - x % L;
  return m > 3 ? m : std::min(m + L, n);
}

// The pixel a segment's end is taken at, from its start: its last pixel,
// except that a one-pixel last segment looks one pixel on.
inline int32_t endOffset(int32_t m, bool last) { return last ? std::max(m - 1, 1) : m; }

// Where a segment ends and the next starts: q, u * q and v * q there, the
// texture point and whether it lies inside the texture.
struct SegmentEnd {
  double q, uq, vq;
  int32_t u, v;
  bool inside;
};

// The segments after the first of a span longer than it, from the first's
// end: `left` pixels from `d`, `s` the shade there. One division at a time:
// each end follows from the one before.
template <Rule R, bool Transparent, bool Wrap>
[[gnu::always_inline]] inline void restOfSpan(const Sampler& c, const PerspectivePlanes& p,
                                              SegmentEnd from, int32_t left, uint8_t* d, int32_t s,
                                              int32_t ds) {
  constexpr int32_t L = kPerspectiveSegment;
  const double uA = p.uvA.lo(), vA = p.uvA.hi();
  for (;;) {
    const bool last = L >= left;
    const int32_t m = last ? left : L, k = endOffset(m, last);
    SegmentEnd to;
    to.q = from.q + k * p.qA, to.uq = from.uq + k * uA, to.vq = from.vq + k * vA;
    const double z = 1.0 / to.q;
    to.u = truncToInt(to.uq * z), to.v = truncToInt(to.vq * z);
    to.inside = Wrap || p.inside({to.u, to.v});
    const int32_t du = truncToInt(double(int64_t(to.u) - from.u) * kReciprocals[size_t(k)]);
    const int32_t dv = truncToInt(double(int64_t(to.v) - from.v) * kReciprocals[size_t(k)]);
    s = perspectiveRun<R, Transparent, Wrap>(c, from.inside && to.inside, d, m, from.u, from.v, du,
                                             dv, s, ds);
    if (last) return;
    d += m;
    left -= m;
    from = to;
  }
}

// One span alone: its first segment's divisions one at a time, which is
// quicker when nothing overlaps them.
template <Rule R, bool Transparent, bool Wrap>
[[gnu::always_inline]] inline void spanPerspective(const FillContext& c, int32_t y, int32_t x,
                                                   int32_t n, uint8_t* row) {
  const Sampler sampler(c);
  auto inside = [&c](IntPair uv) {
    return Wrap || ((uint32_t(uv.lo) < c.limitU) & (uint32_t(uv.hi) < c.limitV));
  };
  int32_t s = 0, ds = 0;
  if constexpr (R == Rule::Shaded) shadeForSpan(c, y, x, n, s, ds);
  const double q = c.g.depth.at(x, y), U = c.g.u.at(x, y), V = c.g.v.at(x, y);
  const double z = 1.0 / q;
  const IntPair uv{truncToInt(U * z), truncToInt(V * z)};
  uint8_t* d = row + x;
  if (n == 1) {  // a quarter of a scene's spans: the segment's end would go unused
    perspectiveRun<R, Transparent, Wrap>(sampler, inside(uv), d, 1, uv.lo, uv.hi, 0, 0, s, ds);
    return;
  }
  const int32_t m = firstSegmentLength(x, n), k = endOffset(m, m == n);
  const double qe = q + k * c.g.depth.a, ue = U + k * c.g.u.a, ve = V + k * c.g.v.a;
  const double ze = 1.0 / qe;
  const IntPair uvEnd{truncToInt(ue * ze), truncToInt(ve * ze)};
  const int32_t du = truncToInt(double(int64_t(uvEnd.lo) - uv.lo) * kReciprocals[size_t(k)]);
  const int32_t dv = truncToInt(double(int64_t(uvEnd.hi) - uv.hi) * kReciprocals[size_t(k)]);
  const bool endInside = inside(uvEnd);
  s = perspectiveRun<R, Transparent, Wrap>(sampler, inside(uv) && endInside, d, m, uv.lo, uv.hi, du,
                                           dv, s, ds);
  if (m < n)
    restOfSpan<R, Transparent, Wrap>(sampler, PerspectivePlanes(c),
                                     {qe, ue, ve, uvEnd.lo, uvEnd.hi, endInside}, n - m, d + m, s,
                                     ds);
}

// Most spans of a scene are a few pixels, so a span's time is its set-up:
// a list sets up a batch of spans first, two at a time side by side (the
// operations of spanPerspective's first segment, lane by lane, so the same
// roundings), where their chains of divisions and conversions overlap; then
// draws them.
struct PerspectiveBatch {
  static constexpr int32_t kSize = 16;
  // What a span is; k is the pixel its first segment's end is taken at.
  alignas(16) int32_t x[kSize], y[kSize], n[kSize], m[kSize], k[kSize];
  // Its first segment: texture points at both ends and steps, 16.16.
  // u and v side by side, (u, v) of span i at 2i.
  alignas(16) int32_t uv[2 * kSize], duv[2 * kSize], uEnd[kSize], vEnd[kSize];
  int32_t s[kSize], ds[kSize];
  // All ones where both ends lie inside the texture; where the span is drawn
  // as a short piece (short, far enough from the row's end, inside).
  alignas(16) int32_t inside[kSize], piece[kSize];
  std::ptrdiff_t at[kSize];  // its first pixel's offset
};

// `lastPiece`: the last column a short piece may start at.
template <Rule R>
[[gnu::always_inline]] inline void readSpans(const FillContext& c, const uint32_t* words,
                                             int32_t size, uint8_t* pixels, int32_t stride,
                                             int32_t lastPiece, PerspectiveBatch& b) {
  for (int32_t i = 0; i < size; ++i) {
    const uint32_t word = words[i];
    const int32_t y = int32_t(word >> 22), x = int32_t((word >> 11) & 2047),
                  n = int32_t(word & 2047), m = firstSegmentLength(x, n);
    b.x[i] = x, b.y[i] = y, b.n[i] = n, b.m[i] = m;
    b.k[i] = endOffset(m, m == n);
    b.piece[i] = -int32_t((n <= kShortSpan) & (x <= lastPiece));
    b.at[i] = std::ptrdiff_t(y) * stride + x;
    // A piece reads its pixels: fetched while the batch is set up, they are
    // seldom in the cache, as a list's spans lie rows apart.
    __builtin_prefetch(pixels + b.at[i], 1);
    if constexpr (R == Rule::Shaded) shadeForSpan(c, y, x, n, b.s[i], b.ds[i]);
  }
  if (size % 2 != 0) {  // the last pair's second lane repeats its first
    b.x[size] = b.x[size - 1], b.y[size] = b.y[size - 1], b.k[size] = b.k[size - 1];
  }
}

template <bool Wrap>
inline void setUpSpans(const PerspectivePlanes& p, int32_t size, PerspectiveBatch& b) {
  const DoublePair qA(p.qA), qB(p.qB), qC(p.qC);
  const DoublePair uA(p.uvA.bothLo()), uB(p.uvB.bothLo()), uC(p.uvC.bothLo());
  const DoublePair vA(p.uvA.bothHi()), vB(p.uvB.bothHi()), vC(p.uvC.bothHi());
  const DoublePair one(1.0);
  for (int32_t i = 0; i < size; i += 2) {
    const DoublePair x = DoublePair::fromInts(&b.x[i]), y = DoublePair::fromInts(&b.y[i]);
    const DoublePair k = DoublePair::fromInts(&b.k[i]);
    const DoublePair q = qA * x + qB * y + qC, qEnd = q + k * qA;
    const DoublePair uq = uA * x + uB * y + uC, uqEnd = uq + k * uA;
    const DoublePair vq = vA * x + vB * y + vC, vqEnd = vq + k * vA;
    const DoublePair z = one / q, zEnd = one / qEnd;
    const IntLanes u = truncLanes(uq * z), v = truncLanes(vq * z);
    const IntLanes uEnd = truncLanes(uqEnd * zEnd), vEnd = truncLanes(vqEnd * zEnd);
    const DoublePair r{double(kReciprocals[size_t(b.k[i])]),
                       double(kReciprocals[size_t(b.k[i + 1])])};
    storeInterleaved(truncLanes((toDoubles(uEnd) - toDoubles(u)) * r),
                     truncLanes((toDoubles(vEnd) - toDoubles(v)) * r), &b.duv[2 * i]);
    storeInterleaved(u, v, &b.uv[2 * i]);
    uEnd.store(&b.uEnd[i]), vEnd.store(&b.vEnd[i]);
    if constexpr (!Wrap) {
      const IntLanes inside = lanesInside(u, v, uEnd, vEnd, p.limitU, p.limitV);
      inside.store(&b.inside[i]);
      (inside & IntLanes::load(&b.piece[i])).store(&b.piece[i]);
    }
  }
}

template <Rule R, bool Transparent, bool Wrap>
void perspectiveList(const FillContext& context, const uint32_t* words, int32_t count,
                     uint8_t* pixels, int32_t stride, int32_t width) {
  const PerspectivePlanes p(context);
  const Sampler c(context);
#if defined(__SSE2__) && defined(__x86_64__)
  const ShortPieces pieces = ShortPieces::of<Wrap>(context);
  // The last column a piece may start at; shaded spans keep their run.
  const int32_t lastPiece = pieces.usable && R != Rule::Shaded ? width - kShortSpan : -1;
#else
  const int32_t lastPiece = -1;
  (void)width;
#endif
  PerspectiveBatch b;
  for (int32_t at = 0; at < count; at += PerspectiveBatch::kSize) {
    const int32_t size = std::min(count - at, PerspectiveBatch::kSize);
    readSpans<R>(context, words + at, size, pixels, stride, lastPiece, b);
    setUpSpans<Wrap>(p, size, b);
    for (int32_t i = 0; i < size; ++i) {
      uint8_t* d = pixels + b.at[i];
      const int32_t ds = R == Rule::Shaded ? b.ds[i] : 0;
#if defined(__SSE2__) && defined(__x86_64__)
      if constexpr (R != Rule::Shaded) {
        if (b.piece[i] != 0) {
          shortPiece<R, Transparent, Wrap>(c, pieces, d, b.n[i], &b.uv[2 * i], &b.duv[2 * i]);
          continue;
        }
      }
#endif
      const bool inside = Wrap || b.inside[i] != 0;
      const int32_t m = b.m[i];
      const int32_t s = perspectiveRun<R, Transparent, Wrap>(
          c, inside, d, m, b.uv[2 * i], b.uv[2 * i + 1], b.duv[2 * i], b.duv[2 * i + 1],
          R == Rule::Shaded ? b.s[i] : 0, ds);
      if (m < b.n[i]) {  // the first segment's end again, as the set-up found it
        const double x = b.x[i], y = b.y[i];
        const DoublePair uvq = p.uvAt(x, y) + DoublePair(double(m)) * p.uvA;
        const SegmentEnd end{p.depthAt(x, y) + m * p.qA,
                             uvq.lo(),
                             uvq.hi(),
                             b.uEnd[i],
                             b.vEnd[i],
                             Wrap || p.inside({b.uEnd[i], b.vEnd[i]})};
        restOfSpan<R, Transparent, Wrap>(c, p, end, b.n[i] - m, d + m, s, ds);
      }
    }
  }
}

template <SpanRoutine Span>
void spanList(const FillContext& c, const uint32_t* words, int32_t count, uint8_t* pixels,
              int32_t stride, int32_t) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t word = words[i];
    const int32_t y = int32_t(word >> 22), x = int32_t((word >> 11) & 2047),
                  n = int32_t(word & 2047);
    Span(c, y, x, n, pixels + std::ptrdiff_t(y) * stride);
  }
}

template <SpanRoutine Span>
Filler filler(PrepareRoutine prepare, const char* name) {
  return {prepare, Span, name, spanList<Span>};
}

template <Rule R, bool Transparent, bool Wrap>
Filler perspectiveFiller(const char* name) {
  return {prepareTextured, spanPerspective<R, Transparent, Wrap>, name,
          perspectiveList<R, Transparent, Wrap>};
}

struct Dispatch {
  std::array<Filler, 256> fillers;
  Dispatch() {
    fillers.fill(filler<spanNothing>(prepareNothing, "none"));
    auto set = [this](std::initializer_list<int> states, Filler f) {
      for (int s : states) fillers[size_t(s)] = f;
    };
    using enum Rule;
    set({0, 16, 64}, filler<spanSolid>(prepareSolid, "solid"));
    set({1, 8, 24}, filler<spanShadedSolid>(prepareSolid, "shaded solid"));
    set({32}, filler<spanTranslucentSolid>(prepareSolid, "translucent solid"));
    set({2}, filler<spanAffine<Plain, false>>(prepareTextured, "affine texture"));
    set({66}, filler<spanAffine<Plain, true>>(prepareTextured, "affine transparent texture"));
    set({18}, filler<spanAffine<ColourRow, false>>(prepareTextured, "affine colour-row texture"));
    set({82}, filler<spanAffine<ColourRow, true>>(prepareTextured,
                                                  "affine transparent colour-row texture"));
    set({34, 50},
        filler<spanAffine<Translucent, false>>(prepareTextured, "affine translucent texture"));
    set({3, 10}, filler<spanAffine<Shaded, false>>(prepareTextured, "affine shaded texture"));
    set({67, 74},
        filler<spanAffine<Shaded, true>>(prepareTextured, "affine shaded transparent texture"));
    set({6}, perspectiveFiller<Plain, false, false>("perspective texture"));
    set({22}, perspectiveFiller<ColourRow, false, false>("perspective colour-row texture"));
    set({38, 54}, perspectiveFiller<Translucent, false, false>("perspective translucent texture"));
    // The clouds' lumps: blended, with the open sky between them left out.
    set({98}, filler<spanAffine<Translucent, true>>(prepareTextured,
                                                    "affine translucent transparent texture"));
    set({102},
        perspectiveFiller<Translucent, true, false>("perspective translucent transparent texture"));
    set({7, 14}, perspectiveFiller<Shaded, false, false>("perspective shaded texture"));
    set({71, 78}, perspectiveFiller<Shaded, true, false>("perspective shaded transparent texture"));
    set({86},
        perspectiveFiller<ColourRow, true, false>("perspective transparent colour-row texture"));
    set({134}, perspectiveFiller<Plain, false, true>("perspective wrapped texture"));
    set({70, 198}, perspectiveFiller<Plain, true, true>("perspective wrapped transparent texture"));
    set({150}, perspectiveFiller<ColourRow, false, true>("perspective wrapped colour-row texture"));
    set({214}, perspectiveFiller<ColourRow, true, true>(
                   "perspective wrapped transparent colour-row texture"));
  }
};

const Dispatch& dispatch() {
  static const Dispatch table;
  return table;
}

}  // namespace

const Filler& fillerFor(uint32_t fillState) { return dispatch().fillers[fillState & 255]; }

bool hasFiller(uint32_t fillState) { return fillerFor(fillState).span != spanNothing; }

}  // namespace soft
