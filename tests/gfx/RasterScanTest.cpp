#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gfx/soft/PolySetup.h"
#include "gfx/soft/PolySetupScan.h"
#include "tests/gfx/RasterTestSupport.h"

using rastertest::at;
using soft::ScreenVertex;

namespace {

constexpr int32_t kW = 40, kH = 30;
const soft::ClipBox kWhole = soft::ClipBox::whole(kW, kH);
// The drawable rectangle of a surface clipped on every side: columns 7..32,
// rows 5..25.
const soft::ClipBox kInner = {7, 5, 33, 26};

std::vector<int> scanCoverage(const std::vector<ScreenVertex>& v,
                              const soft::ClipBox& clip = kWhole) {
  std::vector<int> count(size_t(kW * kH), 0);
  soft::scanConvert(v.data(), int32_t(v.size()), clip, [&](int32_t y, int32_t x, int32_t n) {
    ASSERT_GE(y, clip.top);
    ASSERT_LT(y, clip.bottom);
    ASSERT_GE(x, clip.left);
    ASSERT_LE(x + n, clip.right);
    for (int32_t i = 0; i < n; ++i) ++count[size_t(y * kW + x + i)];
  });
  return count;
}

// The reference's coverage inside the clip box, nothing outside it.
void expectSameCoverage(const std::vector<ScreenVertex>& v, const std::string& name,
                        const soft::ClipBox& clip = kWhole) {
  const auto want = rastertest::referenceCoverage(v.data(), int32_t(v.size()), kW, kH);
  const auto got = scanCoverage(v, clip);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      ASSERT_EQ(got[size_t(y * kW + x)], inside ? want[size_t(y * kW + x)] : 0)
          << name << " at " << x << "," << y << (clip.left > 0 ? " (clipped)" : "");
    }
}

struct Shape {
  const char* name;
  std::vector<ScreenVertex> v;
};

}  // namespace

TEST(RasterScan, CoverageMatchesTheReferenceOnATableOfShapes) {
  const std::vector<Shape> shapes = {
      {"integer right triangle", {at(0, 0), at(10, 0), at(0, 10)}},
      {"integer triangle, other start", {at(10, 0), at(0, 10), at(0, 0)}},
      {"diamond with vertices on sample points", {at(5, 0), at(10, 5), at(5, 10), at(0, 5)}},
      {"sub-pixel triangle", {at(1.25f, 0.75f), at(17.5f, 3.125f), at(6.0625f, 19.9375f)}},
      {"top at y = 0.0 draws row 0", {at(2, 0.0f), at(12, 0.0f), at(7, 8)}},
      {"top at y = 0.01 starts at row 1", {at(2, 0.01f), at(12, 0.01f), at(7, 8)}},
      {"thin sliver", {at(1, 1), at(30, 2), at(1, 1.5f)}},
      {"needle", {at(5, 0), at(5.25f, 0), at(5.125f, 25)}},
      {"narrower than a pixel on some rows",
       {at(3.1f, 2), at(3.4f, 2), at(3.9f, 12), at(3.2f, 12)}},
      {"smaller than a pixel", {at(4.2f, 4.2f), at(4.8f, 4.3f), at(4.5f, 4.9f)}},
      {"clipped at the surface edges",
       {at(-0.5f, -0.5f), at(40, -0.5f), at(40, 30), at(-0.5f, 30)}},
      {"left edge on the surface's left", {at(0, 0), at(20, 15), at(0, 30)}},
      {"pentagon", {at(10, 2), at(20, 6), at(18, 18), at(6, 20), at(3, 9)}},
      {"hexagon with horizontal edges",
       {at(8, 4), at(16, 4), at(20, 12), at(16, 20), at(8, 20), at(4, 12)}},
      {"degenerate: all on a line", {at(1, 1), at(5, 5), at(9, 9)}},
      {"degenerate: two equal vertices", {at(1, 1), at(9, 1), at(9, 1)}},
      {"degenerate: horizontal line", {at(1, 5), at(9, 5), at(4, 5)}},
  };
  for (const Shape& s : shapes)
    for (const soft::ClipBox& clip : {kWhole, kInner}) expectSameCoverage(s.v, s.name, clip);
}

TEST(RasterScan, TopAtZeroDrawsRowZeroAndJustBelowStartsAtRowOne) {
  auto firstRow = [](float top) {
    int32_t first = -1;
    const std::vector<ScreenVertex> v = {at(2, top), at(12, top), at(7, 8)};
    soft::scanConvert(v.data(), 3, kW, kH, [&](int32_t y, int32_t, int32_t) {
      if (first < 0) first = y;
    });
    return first;
  };
  EXPECT_EQ(firstRow(0.0f), 0);
  EXPECT_EQ(firstRow(0.01f), 1);
}

TEST(RasterScan, RandomTrianglesSharingEdgesCoverEveryPixelOnce) {
  // A random quad on a 1/64 grid cut along a diagonal, and random fans: each
  // pixel of the whole is written exactly as often as the reference says the
  // union covers it: once inside, never twice along the shared edges.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 39 * 64);
  auto grid = [&](int max) { return float(coord(rng) % (max * 64)) / 64.0f; };
  for (int trial = 0; trial < 300; ++trial) {
    const ScreenVertex c = at(grid(40), grid(30));
    std::vector<ScreenVertex> ring;
    const int n = 3 + trial % 5;
    for (int i = 0; i < n; ++i) {
      const double angle = 2 * 3.14159265358979 * (i + 0.2 + 0.6 * (coord(rng) % 100) / 100.0) / n;
      const double r = 4 + coord(rng) % (12 * 64) / 64.0;
      ring.push_back(
          at(std::clamp(float(std::round((c.x + r * std::cos(angle)) * 64) / 64), 0.0f, 39.0f),
             std::clamp(float(std::round((c.y + r * std::sin(angle)) * 64) / 64), 0.0f, 29.0f)));
    }
    std::vector<int> total(size_t(kW * kH), 0), reference(size_t(kW * kH), 0);
    for (int i = 0; i < n; ++i) {
      const std::vector<ScreenVertex> tri = {c, ring[size_t(i)], ring[size_t((i + 1) % n)]};
      const auto got = scanCoverage(tri);
      const auto want = rastertest::referenceCoverage(tri.data(), 3, kW, kH);
      for (size_t p = 0; p < total.size(); ++p) {
        total[p] += got[p];
        reference[p] += want[p];
      }
      ASSERT_EQ(got, want) << "trial " << trial << " triangle " << i;
    }
    for (size_t p = 0; p < total.size(); ++p)
      ASSERT_LE(total[p], 1) << "trial " << trial << " pixel " << p;
  }
}

TEST(RasterScan, AQuadDrawsThePixelsOfItsTwoTriangles) {
  const std::vector<ScreenVertex> quad = {at(3.3f, 2.7f), at(30.1f, 2.7f), at(25.5f, 22.2f),
                                          at(6.6f, 27.9f)};
  const auto whole = scanCoverage(quad);
  auto a = scanCoverage({quad[0], quad[1], quad[2]});
  const auto b = scanCoverage({quad[0], quad[2], quad[3]});
  for (size_t p = 0; p < a.size(); ++p) a[p] += b[p];
  EXPECT_EQ(whole, a);
}

TEST(RasterScan, SubPixelVerticesMatchTheReferenceOnTheirFixedPointPositions) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(-0.5f, float(kW)), y(-0.5f, float(kH));
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<ScreenVertex> v = {at(x(rng), y(rng)), at(x(rng), y(rng)), at(x(rng), y(rng))};
    const double area = (double(v[2].x) - v[1].x) * (double(v[0].y) - v[1].y) -
                        (double(v[2].y) - v[1].y) * (double(v[0].x) - v[1].x);
    if (area < 0) std::swap(v[1], v[2]);
    expectSameCoverage(v, "random triangle " + std::to_string(trial));
    expectSameCoverage(v, "random triangle " + std::to_string(trial), kInner);
  }
}

TEST(RasterScan, PolygonsBeyondTheVertexListOrOffTheSurfaceWriteNothingOutside) {
  std::vector<ScreenVertex> many(101, at(5, 5));
  int spans = 0;
  soft::scanConvert(many.data(), 101, kW, kH, [&](int32_t, int32_t, int32_t) { ++spans; });
  EXPECT_EQ(spans, 0);
  // Vertices far outside are kept inside the surface by the row and column limits.
  expectSameCoverage({at(-0.5f, -0.5f), at(40, -0.5f), at(40, 30)}, "edge-clipped");
  const auto big = scanCoverage({at(-0.5f, -0.5f), at(400, -0.5f), at(400, 300), at(-0.5f, 300)});
  for (int c : big) EXPECT_EQ(c, 1);
}

TEST(RasterSetup, WindingAndDegenerateTrianglesAreDroppedAndTheirTwinsKept) {
  struct Case {
    const char* name;
    std::vector<ScreenVertex> v;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"clockwise", {at(0, 0), at(10, 0), at(0, 10)}, true},
      {"counter-clockwise", {at(0, 0), at(0, 10), at(10, 0)}, false},
      {"collinear", {at(0, 0), at(5, 5), at(10, 10)}, false},
      {"repeated vertex", {at(0, 0), at(10, 0), at(10, 0)}, false},
  };
  for (const Case& c : cases)
    for (uint32_t state : {0u, 1u, 2u, 3u, 6u, 7u, 8u, 10u, 14u}) {
      soft::PolygonGradients g;
      EXPECT_EQ(soft::triangleSetup(state)(c.v.data(), 3, g), c.drawn)
          << c.name << " state " << state;
    }
  const std::vector<ScreenVertex> ccwQuad = {at(0, 0), at(0, 10), at(10, 10), at(10, 0)};
  soft::PolygonGradients g;
  EXPECT_FALSE(soft::polygonSetup(6)(ccwQuad.data(), 4, g));
  EXPECT_FALSE(soft::polygonSetup(0)(ccwQuad.data(), 4, g));
}

TEST(RasterSetup, PlanesGiveBackTheVertexValues) {
  std::vector<ScreenVertex> v = {at(1.5f, 2.25f, 0.5f), at(30.75f, 6.5f, 0.25f),
                                 at(9.0f, 27.0f, 0.8f)};
  const float uv[3][2] = {{0, 0}, {1, 0.25f}, {0.5f, 1}};
  const float rgb[3][3] = {{1, 1, 1}, {0.5f, 0.2f, 0.1f}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    v[size_t(i)].u = uv[i][0], v[size_t(i)].v = uv[i][1];
    v[size_t(i)].red = rgb[i][0], v[size_t(i)].green = rgb[i][1], v[size_t(i)].blue = rgb[i][2];
  }
  soft::PolygonGradients g;
  g.maximumShade = float((16 << 16) - 256);
  ASSERT_TRUE(soft::triangleSetup(7)(v.data(), 3, g));  // perspective shaded
  for (const auto& p : v) {
    EXPECT_NEAR(g.depth.at(p.x, p.y), p.q, 1e-6);
    EXPECT_NEAR(g.u.at(p.x, p.y), double(p.u) * p.q * 65536, 1e-6 * 65536);
    EXPECT_NEAR(g.v.at(p.x, p.y), double(p.v) * p.q * 65536, 1e-6 * 65536);
    EXPECT_NEAR(g.shade.at(p.x, p.y), soft::vertexLuminance(p) * g.maximumShade,
                1e-6 * g.maximumShade);
  }
  ASSERT_TRUE(soft::polygonSetup(0)(v.data(), 3, g));
  for (const auto& p : v) EXPECT_NEAR(g.depth.at(p.x, p.y), p.q, 1e-6);
}

TEST(RasterSetup, ColourAndFogOutsideTheUnitRangeAreClampedToTheShadeTable) {
  std::vector<ScreenVertex> v = {at(0, 0), at(10, 0), at(0, 10)};
  v[0].fog = -0.5f, v[1].fog = 3.0f, v[2].fog = 0.5f;
  v[0].red = v[0].green = v[0].blue = -2.0f;
  v[1].red = v[1].green = v[1].blue = 9.0f;
  soft::PolygonGradients g;
  g.maximumShade = float((16 << 16) - 256);
  ASSERT_TRUE(soft::triangleSetup(8)(v.data(), 3, g));
  EXPECT_NEAR(g.shade.at(0, 0), 0.0, 1e-6);
  EXPECT_NEAR(g.shade.at(10, 0), g.maximumShade, 1e-3);
  ASSERT_TRUE(soft::triangleSetup(1)(v.data(), 3, g));
  EXPECT_NEAR(g.shade.at(0, 0), 0.0, 1e-6);
  EXPECT_NEAR(g.shade.at(10, 0), g.maximumShade, 1e-3);
}

TEST(RasterScan, FloorDivisionIsExactForLargeAndNegativeNumerators) {
  // Against 128-bit integer division, on numerators and denominators of the
  // sizes edge set-up meets (16.16 positions times 16.16 heights) and beyond.
  auto check = [](int64_t num, int64_t den) {
    int64_t q, r;
    soft::floorDivMod(num, den, q, r);
    __int128 want = __int128(num) / den;
    if (__int128(num) % den != 0 && num < 0) --want;
    ASSERT_EQ(__int128(q), want) << num << " / " << den;
    ASSERT_EQ(__int128(r), __int128(num) - want * den) << num << " / " << den;
  };
  const int64_t dens[] = {1, 3, 65536, 65537, int64_t(1) << 44, (int64_t(1) << 44) - 1};
  const int64_t nums[] = {0,
                          1,
                          -1,
                          65535,
                          -65536,
                          (int64_t(1) << 53) + 1,
                          -(int64_t(1) << 53) - 1,
                          (int64_t(1) << 60) - 1,
                          -(int64_t(1) << 60)};
  for (int64_t den : dens)
    for (int64_t num : nums) {
      check(num, den);
      check(num - num % den, den);  // exact multiples
    }
  std::mt19937_64 rng(19);
  for (int i = 0; i < 100000; ++i) {
    const int64_t den = int64_t(rng() >> (20 + rng() % 40)) + 1;
    const int64_t num = int64_t(rng() >> (4 + rng() % 56)) * (rng() % 2 ? 1 : -1);
    check(num, den);
  }
}

TEST(RasterScan, AnEdgeSteppedDownItsRowsGivesTheCeilingOfItsExactX) {
  // Against ceil(x) in 128-bit arithmetic on every row, from the row above
  // the edge (where the span sorter sets its sides) to its last row: tiny
  // and full-height edges, near-vertical and near-horizontal ones, ends on
  // and off whole pixels, starts on the clip box's rows.
  auto exactCeil = [](int64_t xa, int64_t ya, int64_t xb, int64_t yb, int32_t row) {
    const __int128 dy = yb - ya;
    const __int128 num = __int128(xa) * dy + (__int128(row) * 65536 - ya) * (xb - xa);
    const __int128 den = dy * 65536;
    __int128 q = num / den;
    if (num % den != 0 && num > 0) ++q;
    return int64_t(q);
  };
  auto check = [&](int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    const int32_t first = soft::ceilFixed16(ya), end = soft::ceilFixed16(yb);
    soft::EdgeStepper x;
    x.set(xa, ya, xb, yb, first - 1);
    for (int32_t row = first - 1; row < end; ++row) {
      if (row > first - 1) x.advance();
      ASSERT_EQ(x.column(), exactCeil(xa, ya, xb, yb, row))
          << "edge (" << xa << "," << ya << ")-(" << xb << "," << yb << ") row " << row;
    }
  };
  const int64_t kMax = int64_t(4096) << 16;
  struct Edge {
    int64_t xa, ya, xb, yb;
  };
  const Edge table[] = {
      {0, 0, 0, 65536},                     // one row, vertical, on whole pixels
      {65536, 65535, 65536 * 3, 65537},     // two units tall across a row
      {-65536, -65536, kMax, kMax},         // the whole range, diagonal
      {kMax, -65536, -65536, kMax},         // the whole range, leaning left
      {12345, 1, kMax - 7, 3 * 65536 + 1},  // near-horizontal over three rows
      {kMax - 1, 0, kMax - 2, kMax},        // near-vertical, full height
      {100 * 65536 + 1, 5 * 65536, 100 * 65536, 600 * 65536 - 1},
  };
  for (const Edge& e : table) check(e.xa, e.ya, e.xb, e.yb);
  std::mt19937 rng(1943);
  std::uniform_int_distribution<int64_t> coordinate(-65536, kMax);
  for (int i = 0; i < 2000; ++i) {
    int64_t ya = coordinate(rng), yb = coordinate(rng);
    if (ya > yb) std::swap(ya, yb);
    if (soft::ceilFixed16(ya) == soft::ceilFixed16(yb)) continue;
    yb = ya + (yb - ya) % (i % 2 ? 40 * 65536 : kMax);  // short edges too
    if (soft::ceilFixed16(ya) == soft::ceilFixed16(yb)) continue;
    check(coordinate(rng), ya, coordinate(rng), yb);
  }
}

TEST(RasterScan, TwoEdgesSteppedAsAPairGiveEachEdgesColumnsClamped) {
  // Each lane of the pair steps as its edge alone does; the columns come
  // back clamped to the bounds, also where the exact ones lie far outside
  // 16 bits (a near-horizontal edge on the row above its first).
  const int64_t kMax = int64_t(4096) << 16;
  struct Edge {
    int64_t xa, ya, xb, yb;
  };
  const Edge table[] = {
      {0, 0, kMax, 2},               // near-horizontal: far off the surface on the row above
      {kMax, 65535, -65536, 65537},  // the same, leaning left
      {-65536, -65536, kMax, kMax},  // the whole range
      {100 * 65536 + 1, 5 * 65536, 100 * 65536, 600 * 65536 - 1},
      {12345, 1, kMax - 7, 3 * 65536 + 1},
      {-30000 * 65536, 0, 30000 * 65536, 10 * 65536},  // columns far outside the bounds
  };
  const soft::EdgePair::Bounds bounds(7, 2047);
  for (const Edge& left : table)
    for (const Edge& right : table) {
      const int32_t first = std::max(soft::ceilFixed16(left.ya), soft::ceilFixed16(right.ya));
      const int32_t end = std::min(soft::ceilFixed16(left.yb), soft::ceilFixed16(right.yb));
      if (first >= end) continue;
      soft::EdgeStepper alone[2];
      alone[0].set(left.xa, left.ya, left.xb, left.yb, first - 1);
      alone[1].set(right.xa, right.ya, right.xb, right.yb, first - 1);
      soft::EdgePair pair;
      pair.put(0, alone[0]);
      pair.put(1, alone[1]);
      for (int32_t row = first; row < end; ++row) {
        const uint32_t columns = pair.advance(bounds);
        for (int32_t lane = 0; lane < 2; ++lane) {
          alone[lane].advance();
          ASSERT_EQ(int16_t(columns >> (16 * lane)), std::clamp(alone[lane].column(), 7, 2047))
              << "lane " << lane << " row " << row;
          ASSERT_EQ(pair.get(lane).column(), alone[lane].column())
              << "lane " << lane << " row " << row;
        }
      }
    }
}
