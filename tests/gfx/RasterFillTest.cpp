#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "gfx/soft/DoublePair.h"
#include "gfx/soft/SpanFill.h"

namespace {

// An 8 x 8 texture whose texel tells where it sits (row * 8 + column + 1, so
// that only the texel set to 0 is transparent), with two guard rows.
constexpr int kTex = 8;
std::vector<uint8_t> texture() {
  std::vector<uint8_t> t(size_t(kTex * (kTex + 2)), 0xEE);
  for (int i = 0; i < kTex * kTex; ++i) t[size_t(i)] = uint8_t(i + 1);
  t[size_t(3 * kTex + 4)] = 0;  // one transparent texel
  return t;
}

constexpr int kShadeRows = 4;
constexpr uint8_t kBackground = 0xA5;

// Colour tables that keep the texel and the row recoverable.
std::vector<uint8_t> table(const std::string& rule) {
  std::vector<uint8_t> g(65536);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      uint8_t value = 0;
      if (rule == "row") value = uint8_t(255 - c);
      if (rule == "shade") value = uint8_t(r < kShadeRows ? r * 64 + c : 0xFF);
      if (rule == "blend") value = uint8_t(r ^ (c * 3));
      g[size_t(r * 256 + c)] = value;
    }
  return g;
}

struct Kind {
  uint32_t state;
  std::string rule;  // plain, row, shade, blend
  bool transparent, perspective, wrap, solid;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {0, "plain", false, false, false, true},  {1, "shade", false, false, false, true},
      {32, "blend", false, false, false, true}, {2, "plain", false, false, false, false},
      {66, "plain", true, false, false, false}, {18, "row", false, false, false, false},
      {82, "row", true, false, false, false},   {34, "blend", false, false, false, false},
      {3, "shade", false, false, false, false}, {67, "shade", true, false, false, false},
      {6, "plain", false, true, false, false},  {22, "row", false, true, false, false},
      {38, "blend", false, true, false, false}, {7, "shade", false, true, false, false},
      {71, "shade", true, true, false, false},  {86, "row", true, true, false, false},
      {134, "plain", false, true, true, false}, {70, "plain", true, true, true, false},
      {150, "row", false, true, true, false},   {214, "row", true, true, true, false},
      {98, "blend", true, false, false, false}, {102, "blend", true, true, false, false},
  };
  return all;
}

// The pixel a filler should write, from the texel and shade row it reads.
int expected(const Kind& k, const std::vector<uint8_t>& g, int texel, int row, uint8_t colour) {
  const int source = k.solid ? colour : texel;
  if (k.transparent && source == 0) return kBackground;
  if (k.rule == "plain") return source;
  if (k.rule == "row") return g[size_t(source)];
  if (k.rule == "shade") return g[size_t(row * 256 + source)];
  return g[size_t(source * 256 + kBackground)];
}

soft::PolygonGradients gradients(std::mt19937& rng, bool perspective) {
  // Planes of a polygon spanning columns 0..100 and rows 0..10 with u, v in 0..1.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  soft::PolygonGradients g;
  const double q0 = perspective ? 0.2 + unit(rng) : 1.0, q1 = perspective ? 0.2 + unit(rng) : 1.0;
  g.depth = {(q1 - q0) / 100.0, 0.0, q0};
  const double u0 = unit(rng) * 0.2, u1 = 0.8 + unit(rng) * 0.2, v0 = unit(rng), v1 = unit(rng);
  // u and v run linearly in screen space (affine) or as u * q (perspective).
  auto plane = [&](double a0, double a1) {
    const double s0 = a0 * 65536 * q0, s1 = a1 * 65536 * q1;
    return soft::Plane{(s1 - s0) / 100.0, 0.0, s0};
  };
  g.u = plane(u0, u1);
  g.v = plane(v0, v1);
  g.shade = {(kShadeRows * 65536.0 - 257) / 100.0 * (unit(rng) < 0.5 ? 1 : -1), 0.0, 0.0};
  if (g.shade.a < 0) g.shade.c = kShadeRows * 65536.0 - 257;
  g.maximumShade = float((kShadeRows << 16) - 256);
  return g;
}

}  // namespace

TEST(RasterFill, EveryFillerMatchesAPerPixelReference) {
  // Against the exact value at each pixel: affine fillers must read the
  // texel under the pixel (allowing the neighbour when the exact coordinate
  // is within a hair of a texel edge); perspective ones may be off by one
  // texel inside a segment, the price of dividing once per 24 pixels.
  const auto tex = texture();
  std::mt19937 rng(3);
  for (const Kind& k : kinds()) {
    const auto g = table(k.rule);
    ASSERT_TRUE(soft::hasFiller(k.state)) << k.state;
    const soft::Filler& f = soft::fillerFor(k.state);
    for (int trial = 0; trial < 60; ++trial) {
      const auto planes = gradients(rng, k.perspective);
      soft::FillInputs in{tex.data(), kTex, kTex, g.data(),
                          uint32_t(trial % 7 == 0 ? 0 : 40 + trial)};
      soft::FillContext c;
      f.prepare(c, planes, in);
      const int x = trial % 4 + int(rng() % 20), n = 1 + int(rng() % 70), y = int(rng() % 10);
      std::vector<uint8_t> row(200, kBackground);
      f.span(c, y, x, n, row.data());
      for (int i = 0; i < 200; ++i) {
        const int px = i;
        if (px < x || px >= x + n) {
          ASSERT_EQ(row[size_t(i)], kBackground) << f.name << " wrote outside its span at " << px;
          continue;
        }
        const double q = planes.depth.at(px, y);
        const double ue = planes.u.at(px, y) / q / 65536 * kTex,
                     ve = planes.v.at(px, y) / q / 65536 * kTex;
        const double se = planes.shade.at(px, y) / 65536;
        const int row0 = std::clamp(int(se), 0, kShadeRows - 1);
        const int slack = k.perspective ? 1 : 0;
        bool ok = false;
        for (int du = -1 - slack; du <= 1 + slack && !ok; ++du)
          for (int dv = -1 - slack; dv <= 1 + slack && !ok; ++dv)
            for (int dr = -1; dr <= 1 && !ok; ++dr) {
              const int tu = int(std::floor(ue)) + du, tv = int(std::floor(ve)) + dv, r = row0 + dr;
              if (r < 0 || r >= kShadeRows) continue;
              const bool near =
                  std::fabs(ue - std::round(ue)) < 1e-3 || std::fabs(ve - std::round(ve)) < 1e-3;
              if (!k.perspective && !near && (du != 0 || dv != 0)) continue;
              if (!k.solid && (tu < 0 || tv < 0 || tu > kTex || tv > kTex)) continue;
              int texel = -1;
              if (k.solid)
                ;
              else if (k.wrap)
                texel = tex[size_t((tv & (kTex - 1)) * kTex + (tu & (kTex - 1)))];
              else
                texel = tex[size_t(tv * kTex + tu)];
              if (k.rule != "shade" && dr != 0) continue;
              ok = expected(k, g, texel, r, uint8_t(in.fillColour)) == row[size_t(i)];
            }
        ASSERT_TRUE(ok) << f.name << " trial " << trial << " pixel " << px << " (u " << ue << ", v "
                        << ve << ", shade " << se << ") wrote " << int(row[size_t(i)]);
      }
    }
  }
}

TEST(RasterFill, PerspectiveSegmentsFollowTheSubdivisionRule) {
  // A strongly foreshortened span: where the fillers divide shows in where
  // u is exact. With the span starting at column 23, the first division after
  // the start falls at column 48 (a one-pixel first segment is merged into
  // the next); after that every 24 columns.
  soft::PolygonGradients planes;
  planes.depth = {-0.009, 0.0, 1.0};
  planes.u = {65536.0 * 0.0005, 0.0, 0.0};  // u * q grows linearly; u stays below 1
  planes.v = {0.0, 0.0, 0.0};
  const int stride = 4096;
  std::vector<uint8_t> tex(size_t(stride * 3), 0);
  for (int i = 0; i < stride; ++i) tex[size_t(i)] = uint8_t(i & 255);
  soft::FillInputs in{tex.data(), stride, 1, nullptr, 0};
  const soft::Filler& f = soft::fillerFor(6);
  soft::FillContext c;
  f.prepare(c, planes, in);
  std::vector<uint8_t> row(120, 0);
  f.span(c, 0, 23, 80, row.data());
  auto exact = [&](int x) {
    const double q = planes.depth.at(x, 0);
    return int(std::trunc(planes.u.at(x, 0) * stride / q)) >> 16;
  };
  for (int x : {23, 48, 72, 96}) EXPECT_EQ(row[size_t(x)], uint8_t(exact(x) & 255)) << x;
  EXPECT_NE(row[24], uint8_t(exact(24) & 255));  // interpolated, and off under this foreshortening
  EXPECT_EQ(row[102], uint8_t(exact(102) & 255));  // last pixel of a final segment is exact
}

TEST(RasterFill, ASpanListDrawsWhatItsSpansDrawOneByOne) {
  // Spans of every length class on a few rows, some overlapping, so that the
  // blending fillers read what the list drew before.
  const auto tex = texture();
  std::mt19937 rng(8);
  constexpr int kWidth = 120, kRows = 6;
  for (const Kind& k : kinds()) {
    const auto g = table(k.rule);
    const soft::Filler& f = soft::fillerFor(k.state);
    soft::FillInputs in{tex.data(), kTex, kTex, g.data(), 77};
    soft::FillContext c;
    f.prepare(c, gradients(rng, k.perspective), in);
    std::vector<uint32_t> words;
    for (int i = 0; i < 40; ++i) {
      const int n = 1 + int(rng() % 60), x = int(rng() % 40), y = int(rng() % kRows);
      words.push_back(soft::spanWord(y, x, n));
    }
    std::vector<uint8_t> one(size_t(kWidth * kRows), kBackground), list = one;
    for (const uint32_t w : words) {
      const int y = int(w >> 22), x = int((w >> 11) & 2047), n = int(w & 2047);
      f.span(c, y, x, n, one.data() + y * kWidth);
    }
    f.spans(c, words.data(), int32_t(words.size()), list.data(), kWidth, kWidth);
    EXPECT_EQ(list, one) << f.name;
  }
}

TEST(RasterFill, TruncationToIntSaturatesAndSendsNanToTheLowest) {
  struct Case {
    double value;
    int32_t want;
  };
  const Case cases[] = {
      {0.0, 0},
      {1.99, 1},
      {-1.99, -1},
      {-0.5, 0},
      {2147483646.9, 2147483646},
      {2147483647.0, INT32_MAX},
      {3e9, INT32_MAX},
      {INFINITY, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483647.5, -2147483647},
      {-3e9, INT32_MIN},
      {-INFINITY, INT32_MIN},
      {NAN, INT32_MIN},
      {-NAN, INT32_MIN},
      {-2147483648.5, INT32_MIN},
      {-2147483649.0, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(soft::truncToInt(c.value), c.want) << c.value;
  // Two at a time, each case beside each other one: the same rule lane by lane.
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      int32_t got[2];
      soft::truncLanes(soft::DoublePair(a.value, b.value)).store(got);
      EXPECT_EQ(got[0], a.want) << a.value << " beside " << b.value;
      EXPECT_EQ(got[1], b.want) << b.value << " beside " << a.value;
    }
  }
}

TEST(RasterFill, OnePixelSpansDrawOnePixel) {
  const auto tex = texture();
  std::mt19937 rng(1);
  for (const Kind& k : kinds()) {
    const auto g = table(k.rule);
    const soft::Filler& f = soft::fillerFor(k.state);
    soft::FillInputs in{tex.data(), kTex, kTex, g.data(), 77};
    soft::FillContext c;
    f.prepare(c, gradients(rng, k.perspective), in);
    std::vector<uint8_t> row(16, kBackground);
    f.span(c, 0, 5, 1, row.data());
    for (int i = 0; i < 16; ++i) {
      if (i == 5) continue;
      EXPECT_EQ(row[size_t(i)], kBackground) << f.name;
    }
  }
}

TEST(RasterFill, WrappedFillerReadsColumnZeroAtUOne) {
  const auto tex = texture();
  soft::PolygonGradients planes;
  planes.depth = {0.0, 0.0, 1.0};
  planes.u = {0.0, 0.0, 65536.0};  // u = 1 everywhere
  planes.v = {0.0, 0.0, 0.0};
  soft::FillInputs in{tex.data(), kTex, kTex, nullptr, 0};
  std::vector<uint8_t> row(4, 0);
  soft::FillContext c;
  soft::fillerFor(134).prepare(c, planes, in);
  soft::fillerFor(134).span(c, 0, 0, 2, row.data());
  EXPECT_EQ(row[0], tex[0]);
  soft::fillerFor(6).prepare(c, planes, in);
  soft::fillerFor(6).span(c, 0, 0, 2, row.data());
  EXPECT_EQ(row[0], tex[size_t(kTex)]);  // the byte past the row: the next row's first
}

TEST(RasterFill, ShadeRowsStayInsideTheTableOnLongSpans) {
  // A shade plane at the table's last row whose step truncates toward a
  // slight overshoot: every pixel must still read a row of the table.
  soft::PolygonGradients planes;
  planes.shade = {0.9999, 0.0, double((kShadeRows << 16) - 256)};
  planes.maximumShade = float((kShadeRows << 16) - 256);
  const auto g = table("shade");
  soft::FillInputs in{nullptr, 0, 0, g.data(), 5};
  soft::FillContext c;
  soft::fillerFor(1).prepare(c, planes, in);
  std::vector<uint8_t> row(2000, 0);
  soft::fillerFor(1).span(c, 0, 0, 2000, row.data());
  for (uint8_t p : row) EXPECT_EQ(p, (kShadeRows - 1) * 64 + 5);
  planes.shade = {-40.5, 0.0, 20.0};  // runs below row 0
  soft::fillerFor(1).prepare(c, planes, in);
  soft::fillerFor(1).span(c, 0, 0, 2000, row.data());
  for (uint8_t p : row) EXPECT_EQ(p, 5);
}

TEST(RasterFill, ASliversShadeStepAfterItsLastPixelIsNeverRead) {
  // A one-pixel span of a sliver: its shade gradient is far beyond any
  // span's, and the step after the pixel leaves the 32 bits.
  const auto tex = texture();
  const auto g = table("shade");
  soft::FillInputs in{tex.data(), kTex, kTex, g.data(), 77};
  soft::PolygonGradients planes;
  planes.depth = {0.0, 0.0, 1.0};
  planes.maximumShade = float((kShadeRows << 16) - 256);
  planes.shade = {0.0, 0.0, double((kShadeRows << 16) - 256)};
  soft::FillContext c;
  const soft::Filler& f = soft::fillerFor(3);
  f.prepare(c, planes, in);
  std::vector<uint8_t> flat(2, kBackground), sliver(2, kBackground);
  f.span(c, 0, 0, 1, flat.data());
  planes.shade.a = 1e12;
  f.prepare(c, planes, in);
  f.span(c, 0, 0, 1, sliver.data());
  EXPECT_EQ(sliver, flat);
}

TEST(RasterFill, UnwrappedPerspectiveSpansStayInsideTheTextureWhenDepthFallsSteeply) {
  // The depth falls toward 0 at the span's right end, so its texel
  // coordinates run far past the texture there; a texture of exactly its
  // texels (no guard rows) shows a read outside it. The reads are held to the
  // texture: every pixel shows a texel of the one row the span crosses.
  const auto guarded = texture();
  const std::vector<uint8_t> exact(guarded.begin(), guarded.begin() + kTex * kTex);
  struct Case {
    const char* what;
    soft::Plane u, v;
    int row;  // of the texture the whole span lies on
  };
  const Case cases[] = {
      // u = x / (32 - x) texels on the last row: past the texture's end.
      {"past the end", {256.0, 0.0, 0.0}, {-1920.0, 0.0, 61440.0}, kTex - 1},
      // u = -x / (32 - x) texels on the first row: before its start.
      {"before the start", {-256.0, 0.0, 0.0}, {-128.0, 0.0, 4096.0}, 0},
  };
  for (const Kind& k : kinds()) {
    if (!k.perspective || k.wrap) continue;
    const auto g = table(k.rule);
    const soft::Filler& f = soft::fillerFor(k.state);
    for (const Case& c : cases) {
      soft::PolygonGradients planes;
      planes.depth = {-1.0 / 32, 0.0, 1.0};
      planes.u = c.u;
      planes.v = c.v;
      planes.maximumShade = float((kShadeRows << 16) - 256);
      soft::FillInputs in{exact.data(), kTex, kTex, g.data(), 77};
      soft::FillContext context;
      f.prepare(context, planes, in);
      std::vector<uint8_t> row(32, kBackground);
      f.span(context, 0, 0, 31, row.data());
      for (int x = 0; x < 31; ++x) {
        bool found = false;
        for (int column = 0; column < kTex && !found; ++column)
          found = row[size_t(x)] == expected(k, g, exact[size_t(c.row * kTex + column)], 0, 77);
        EXPECT_TRUE(found) << f.name << ", " << c.what << ", x " << x;
      }
    }
  }
}

TEST(RasterFill, APerspectiveListMatchesItsSpansWhereTheirEndsLeaveTheTexture) {
  // Lists of odd and even sizes, spans of one pixel to several segments, on a
  // texture of exactly its texels, under a depth that falls to 0 at column 32
  // so that the ends of the spans reaching it lie far outside the texture:
  // each list draws what its spans draw one by one, and reads nothing
  // outside the texture.
  const auto guarded = texture();
  const std::vector<uint8_t> exact(guarded.begin(), guarded.begin() + kTex * kTex);
  std::mt19937 rng(19);
  constexpr int kWidth = 100, kRows = 4;
  soft::PolygonGradients planes;
  planes.depth = {-1.0 / 32, 0.001, 1.0};
  planes.u = {256.0, 3.0, 0.0};
  planes.v = {-1920.0, 5.0, 61440.0};
  planes.shade = {2000.0, 0.0, 0.0};
  planes.maximumShade = float((kShadeRows << 16) - 256);
  for (const Kind& k : kinds()) {
    if (!k.perspective) continue;
    const auto g = table(k.rule);
    const soft::Filler& f = soft::fillerFor(k.state);
    soft::FillInputs in{exact.data(), kTex, kTex, g.data(), 77};
    soft::FillContext c;
    f.prepare(c, planes, in);
    for (const int count : {1, 2, 7, 15, 16, 17, 33}) {
      std::vector<uint32_t> words;
      for (int i = 0; i < count; ++i) {
        const int n = 1 + int(rng() % (i % 3 == 0 ? 3 : 70)), x = int(rng() % 30);
        words.push_back(soft::spanWord(int(rng() % kRows), x, n));
      }
      std::vector<uint8_t> one(size_t(kWidth * kRows), kBackground), list = one;
      for (const uint32_t w : words) {
        const int y = int(w >> 22), x = int((w >> 11) & 2047), n = int(w & 2047);
        f.span(c, y, x, n, one.data() + y * kWidth);
      }
      f.spans(c, words.data(), int32_t(words.size()), list.data(), kWidth, kWidth);
      EXPECT_EQ(list, one) << f.name << ", " << count << " spans";
    }
  }
}

TEST(RasterFill, APerspectiveListsShortSpansKeepEveryOtherPixelUpToTheRowsEnd) {
  // Spans of 1 to 9 pixels at every column, up to the last pixel of rows
  // whose width is and is not a whole piece, the last row ending the buffer;
  // the pixels start as a pattern, so that any pixel a list writes back
  // wrongly or reads from the wrong place shows, and the blending fillers
  // blend each span over the ones before it.
  const auto tex = texture();
  std::mt19937 rng(56);
  for (const int width : {1, 7, 8, 9, 13, 40}) {
    constexpr int kRows = 3;
    for (const Kind& k : kinds()) {
      if (!k.perspective) continue;
      const auto g = table(k.rule);
      const soft::Filler& f = soft::fillerFor(k.state);
      soft::FillInputs in{tex.data(), kTex, kTex, g.data(), 77};
      soft::FillContext c;
      f.prepare(c, gradients(rng, true), in);
      std::vector<uint32_t> words;
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < width; ++x)
          for (int n = 1; n <= 9 && x + n <= width; n += 1 + (x + y) % 3)
            words.push_back(soft::spanWord(y, x, n));
      std::vector<uint8_t> one(size_t(width * kRows));
      for (size_t i = 0; i < one.size(); ++i) one[i] = uint8_t(i * 37 + 11);
      std::vector<uint8_t> list = one;
      for (const uint32_t w : words) {
        const int y = int(w >> 22), x = int((w >> 11) & 2047), n = int(w & 2047);
        f.span(c, y, x, n, one.data() + y * width);
      }
      for (size_t at = 0; at < words.size(); at += 15) {  // in chunks, as the sorter hands them
        const int32_t count = int32_t(std::min<size_t>(15, words.size() - at));
        f.spans(c, words.data() + at, count, list.data(), width, width);
      }
      EXPECT_EQ(list, one) << f.name << ", rows of " << width;
    }
  }
}

TEST(RasterFill, LongOpaqueRunsDrawTheSamePixelsWhetherTheirTexelsAreFoundSideBySideOrOneByOne) {
  // Runs work out their texel indices side by side in 16-bit halves of
  // lanes for a texture of up to 65536 texels, in 32-bit lanes for one of
  // up to 32767 rows, and one by one for a taller one. Textures of 8, 16384
  // and 32768 rows whose first rows hold the 8 x 8 texture, their v planes
  // the small one's scaled by the heights' ratio (powers of two, so the
  // fillers' planes are bit for bit alike), every point the spans read in
  // those rows: all three must draw the same pixels, span by span and as
  // lists.
  const auto small = texture();
  std::mt19937 rng(91);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  constexpr int kWidth = 240, kRows = 4;
  for (const int height : {16384, 32768}) {
    std::vector<uint8_t> tall(size_t(kTex) * size_t(height + 2), 0xEE);
    std::copy(small.begin(), small.begin() + kTex * kTex, tall.begin());
    for (const Kind& k : kinds()) {
      if (!k.perspective || k.transparent || k.wrap || k.rule == "blend") continue;
      const auto g = table(k.rule);
      const soft::Filler& f = soft::fillerFor(k.state);
      for (int trial = 0; trial < 40; ++trial) {
        // u and v well inside 0..1 across columns 0..200, rows 0..kRows.
        const double q0 = 0.2 + unit(rng), q1 = 0.2 + unit(rng);
        auto plane = [&](double a0, double a1) {
          const double s0 = a0 * 65536 * q0, s1 = a1 * 65536 * q1;
          return soft::Plane{(s1 - s0) / 200.0, 0.0, s0};
        };
        soft::PolygonGradients planes = gradients(rng, true);
        planes.depth = {(q1 - q0) / 200.0, 0.0, q0};
        planes.u = plane(0.02 + 0.1 * unit(rng), 0.85 + 0.1 * unit(rng));
        planes.v = plane(0.02 + 0.96 * unit(rng), 0.02 + 0.96 * unit(rng));
        planes.shade.a /= 2;
        soft::PolygonGradients tallPlanes = planes;
        const double ratio = double(kTex) / height;
        tallPlanes.v = {planes.v.a * ratio, planes.v.b * ratio, planes.v.c * ratio};
        soft::FillContext c, tallC;
        f.prepare(c, planes, {small.data(), kTex, kTex, g.data(), 77});
        f.prepare(tallC, tallPlanes, {tall.data(), kTex, height, g.data(), 77});
        std::vector<uint32_t> words;
        for (int i = 0; i < 12; ++i) {
          const int n = 1 + int(rng() % 199), x = int(rng() % (201 - n)), y = int(rng() % kRows);
          words.push_back(soft::spanWord(y, x, n));
        }
        std::vector<uint8_t> mine(size_t(kWidth * kRows), kBackground), other = mine;
        for (const uint32_t w : words) {
          const int y = int(w >> 22), x = int((w >> 11) & 2047), n = int(w & 2047);
          f.span(c, y, x, n, mine.data() + y * kWidth);
          f.span(tallC, y, x, n, other.data() + y * kWidth);
        }
        ASSERT_EQ(mine, other) << f.name << " against " << height << " rows, trial " << trial
                               << ", span by span";
        f.spans(c, words.data(), int32_t(words.size()), mine.data(), kWidth, kWidth);
        f.spans(tallC, words.data(), int32_t(words.size()), other.data(), kWidth, kWidth);
        ASSERT_EQ(mine, other) << f.name << " against " << height << " rows, trial " << trial
                               << ", as a list";
      }
    }
  }
}
