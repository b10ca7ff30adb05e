#include "gfx/soft/SpanFill.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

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
  for (int32_t i = 0; i < n; ++i, s += ds) d[i] = table[(s >> 16) << 8];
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

  explicit Sampler(const FillContext& c)
      : texture(c.texture),
        table(c.table),
        stride(c.stride),
        maskU(c.maskU),
        maskV(c.maskV),
        shiftV(c.shiftV) {}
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
template <Rule R, bool Transparent, bool Wrap>
inline int32_t run(const FillContext& context, uint8_t* d, int32_t m, int32_t u, int32_t v,
                   int32_t du, int32_t dv, int32_t s, int32_t ds) {
  const Sampler c(context);
  for (int32_t i = 0; i < m; ++i) {
    put<R, Transparent>(c, d + i, texel<Wrap>(c, u, v), s);
    u += du;
    v += dv;
    if constexpr (R == Rule::Shaded) s += ds;
  }
  return s;
}

// A run whose ends fall outside the texture, which a span's perspective
// ends do when the depth changes steeply across it (the plane divided near
// q = 0): each read is held to the texture's bytes, so the pixels that read
// inside it are the ones the plain run draws. In 64 bits: the steps past
// the last pixel may leave 32.
template <Rule R, bool Transparent>
inline int32_t runHeldToTexture(const FillContext& context, uint8_t* d, int32_t m, int32_t u,
                                int32_t v, int32_t du, int32_t dv, int32_t s, int32_t ds) {
  const Sampler c(context);
  const int64_t last = int64_t(context.stride) * context.height - 1;
  int64_t uu = u, vv = v;
  for (int32_t i = 0; i < m; ++i) {
    const int64_t at = std::clamp<int64_t>((vv >> 16) * c.stride + (uu >> 16), 0, last);
    put<R, Transparent>(c, d + i, c.texture[at], s);
    uu += du;
    vv += dv;
    if constexpr (R == Rule::Shaded) s += ds;
  }
  return s;
}

// True when both coordinates lie inside the texture: a run whose first and
// last pixels (or segment ends) do reads inside it at every pixel, which
// lie between them.
inline bool insideTexture(const FillContext& c, int32_t u, int32_t v) {
  return uint32_t(u) < uint32_t(c.stride) << 16 && uint32_t(v) < uint32_t(c.height) << 16;
}

// The perspective run: wrapped fillers read inside the texture by their
// masks, the others are held to it when a run's ends leave it.
template <Rule R, bool Transparent, bool Wrap>
inline int32_t perspectiveRun(const FillContext& c, bool inside, uint8_t* d, int32_t m, int32_t u,
                              int32_t v, int32_t du, int32_t dv, int32_t s, int32_t ds) {
  if (!Wrap && !inside) return runHeldToTexture<R, Transparent>(c, d, m, u, v, du, dv, s, ds);
  return run<R, Transparent, Wrap>(c, d, m, u, v, du, dv, s, ds);
}

// The span routines are inlined into their span lists, as well as being
// called one span at a time.
template <Rule R, bool Transparent>
[[gnu::always_inline]] inline void spanAffine(const FillContext& c, int32_t y, int32_t x, int32_t n,
                                              uint8_t* row) {
  int32_t s = 0, ds = 0;
  if constexpr (R == Rule::Shaded) shadeForSpan(c, y, x, n, s, ds);
  run<R, Transparent, false>(c, row + x, n, truncToInt(c.g.u.at(x, y)), truncToInt(c.g.v.at(x, y)),
                             c.du, c.dv, s, ds);
}

template <Rule R, bool Transparent, bool Wrap>
[[gnu::always_inline]] inline void spanPerspective(const FillContext& c, int32_t y, int32_t x,
                                                   int32_t n, uint8_t* row) {
  const float* recip = kReciprocals.data();
  constexpr int32_t L = kPerspectiveSegment;
  int32_t s = 0, ds = 0;
  if constexpr (R == Rule::Shaded) shadeForSpan(c, y, x, n, s, ds);
  double q = c.g.depth.at(x, y), U = c.g.u.at(x, y), V = c.g.v.at(x, y);
  double z = 1.0 / q;
  int32_t u = truncToInt(U * z), v = truncToInt(V * z);
  uint8_t* d = row + x;
  if (n == 1) {  // a quarter of a scene's spans: the segment's end would go unused
    perspectiveRun<R, Transparent, Wrap>(c, Wrap || insideTexture(c, u, v), d, 1, u, v, 0, 0, s,
                                         ds);
    return;
  }
  bool startInside = Wrap || insideTexture(c, u, v);
  int32_t left = n;
  int32_t m = L - x % L;
  if (n <= L) {
    m = n;
  } else if (m <= 3) {
    m = n > m + L ? m + L : n;
  } else if (m >= n) {
    m = n;
  }
  for (;;) {
    const bool last = m >= left;
    if (last) m = left;
    const int32_t k = last ? std::max(m - 1, 1) : m;
    const double qe = q + k * c.g.depth.a, ue = U + k * c.g.u.a, ve = V + k * c.g.v.a;
    const double ze = 1.0 / qe;
    const int32_t uEnd = truncToInt(ue * ze), vEnd = truncToInt(ve * ze);
    const int32_t du = truncToInt(double(int64_t(uEnd) - u) * recip[k]);
    const int32_t dv = truncToInt(double(int64_t(vEnd) - v) * recip[k]);
    const bool endInside = Wrap || insideTexture(c, uEnd, vEnd);
    s = perspectiveRun<R, Transparent, Wrap>(c, startInside && endInside, d, m, u, v, du, dv, s,
                                             ds);
    if (last) return;
    d += m;
    left -= m;
    q = qe, U = ue, V = ve;
    u = uEnd, v = vEnd;
    startInside = endInside;
    m = L;
  }
}

template <SpanRoutine Span>
void spanList(const FillContext& c, const uint32_t* words, int32_t count, uint8_t* pixels,
              int32_t stride) {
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
    set({6}, filler<spanPerspective<Plain, false, false>>(prepareTextured, "perspective texture"));
    set({22}, filler<spanPerspective<ColourRow, false, false>>(prepareTextured,
                                                               "perspective colour-row texture"));
    set({38, 54}, filler<spanPerspective<Translucent, false, false>>(
                      prepareTextured, "perspective translucent texture"));
    set({7, 14}, filler<spanPerspective<Shaded, false, false>>(prepareTextured,
                                                               "perspective shaded texture"));
    set({71, 78}, filler<spanPerspective<Shaded, true, false>>(
                      prepareTextured, "perspective shaded transparent texture"));
    set({86}, filler<spanPerspective<ColourRow, true, false>>(
                  prepareTextured, "perspective transparent colour-row texture"));
    set({134}, filler<spanPerspective<Plain, false, true>>(prepareTextured,
                                                           "perspective wrapped texture"));
    set({70, 198}, filler<spanPerspective<Plain, true, true>>(
                       prepareTextured, "perspective wrapped transparent texture"));
    set({150}, filler<spanPerspective<ColourRow, false, true>>(
                   prepareTextured, "perspective wrapped colour-row texture"));
    set({214}, filler<spanPerspective<ColourRow, true, true>>(
                   prepareTextured, "perspective wrapped transparent colour-row texture"));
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
