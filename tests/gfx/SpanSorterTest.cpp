#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gfx/soft/PolySetupScan.h"
#include "gfx/soft/SpanSorter.h"
#include "tests/gfx/RasterTestSupport.h"

using rastertest::at;
using soft::ScreenVertex;

namespace {

constexpr int32_t kW = 64, kH = 48, kStride = 70;
const soft::ClipBox kWhole = soft::ClipBox::whole(kW, kH);
const soft::ClipBox kInner = {9, 6, 51, 40};  // a drawable rectangle inside the surface

bool inside(const soft::ClipBox& clip, int x, int y) {
  return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// The surface drawn into: the tests' small one unless a test says otherwise.
struct Size {
  int w = kW, h = kH, stride = kStride;
};

struct Frame {
  Size size;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(size.stride * size.h), 0);
  uint8_t& at(int x, int y) { return pixels[size_t(y * size.stride + x)]; }
};

// Blend table of the tests: distinct results for every source and destination.
std::vector<uint8_t> blendTable() {
  std::vector<uint8_t> t(65536);
  for (int s = 0; s < 256; ++s)
    for (int d = 0; d < 256; ++d) t[size_t(s * 256 + d)] = uint8_t(s * 7 + d * 3 + 1);
  return t;
}

// Blend table that counts writes: every write adds one.
std::vector<uint8_t> countingTable() {
  std::vector<uint8_t> t(65536);
  for (int s = 0; s < 256; ++s)
    for (int d = 0; d < 256; ++d) t[size_t(s * 256 + d)] = uint8_t(d + 1);
  return t;
}

struct Poly {
  std::vector<ScreenVertex> v;
  bool translucent = false;
};

soft::PolygonGradients planesOf(const Poly& p) {
  soft::PolygonGradients g;
  soft::polygonSetup(0)(p.v.data(), int32_t(p.v.size()), g);
  return g;
}

double depthAt(const soft::PolygonGradients& g, int x, int y) {
  return double(x) * g.depth.a + (g.depth.b * y + g.depth.c);
}

// The colour polygon i is drawn in; every one has a row of its own in the
// blend table.
uint8_t colourOf(size_t i) { return uint8_t(i % 255 + 1); }

bool submit(soft::SpanSorter& sorter, const Poly& p, uint8_t colour, const uint8_t* blend) {
  soft::FillInputs in;
  in.fillColour = colour;
  in.colourTable = blend;
  return sorter.addPolygon(p.v.data(), int32_t(p.v.size()), soft::polygonSetup(0), 0.0f, in,
                           p.translucent ? 32u : 0u, p.translucent);
}

// Reference with a depth buffer: per pixel the nearest opaque polygon, then
// the translucent ones in submission order where they are nearer than it.
// `tie` marks pixels whose visible polygon is decided by an exact depth tie.
void depthBufferReference(const std::vector<Poly>& polys, const uint8_t* blend, Frame& out,
                          std::vector<bool>& tie) {
  const int w = out.size.w, h = out.size.h;
  std::vector<double> depth(size_t(w * h), -INFINITY);
  tie.assign(size_t(w * h), false);
  auto close = [](double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
  };
  for (size_t i = 0; i < polys.size(); ++i) {
    if (polys[i].translucent) continue;
    const auto g = planesOf(polys[i]);
    soft::scanConvert(polys[i].v.data(), int32_t(polys[i].v.size()), w, h,
                      [&](int32_t y, int32_t x, int32_t n) {
                        for (int32_t px = x; px < x + n; ++px) {
                          const double d = depthAt(g, px, y);
                          const size_t p = size_t(y * w + px);
                          if (close(d, depth[p])) tie[p] = true;
                          if (d > depth[p]) {
                            if (!close(d, depth[p])) tie[p] = false;
                            depth[p] = d;
                            out.at(px, y) = colourOf(i);
                          }
                        }
                      });
  }
  for (size_t i = 0; i < polys.size(); ++i) {
    if (!polys[i].translucent) continue;
    const auto g = planesOf(polys[i]);
    soft::scanConvert(polys[i].v.data(), int32_t(polys[i].v.size()), w, h,
                      [&](int32_t y, int32_t x, int32_t n) {
                        for (int32_t px = x; px < x + n; ++px) {
                          const double d = depthAt(g, px, y);
                          const size_t p = size_t(y * w + px);
                          if (close(d, depth[p])) tie[p] = true;
                          if (d > depth[p])
                            out.at(px, y) = blend[size_t(colourOf(i) * 256 + out.at(px, y))];
                        }
                      });
  }
}

Poly randomTriangle(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-0.5f, float(kW)), y(-0.5f, float(kH)), q(0.05f, 1.0f);
  for (;;) {
    Poly p;
    p.v = {at(x(rng), y(rng), q(rng)), at(x(rng), y(rng), q(rng)), at(x(rng), y(rng), q(rng))};
    soft::PolygonGradients g;
    if (soft::triangleSetup(0)(p.v.data(), 3, g)) return p;
    std::swap(p.v[1], p.v[2]);
    if (soft::triangleSetup(0)(p.v.data(), 3, g)) return p;
  }
}

// Inside the clip box the sorted frame is the reference's; outside it
// nothing is written. Returns the sorter's statistics of the frame.
soft::SpanSorter::Stats expectMatchesReference(const std::vector<Poly>& polys, int trial,
                                               const soft::ClipBox& clip = kWhole,
                                               const Size& size = {}) {
  const auto blend = blendTable();
  Frame want{size}, got{size};
  std::vector<bool> tie;
  depthBufferReference(polys, blend.data(), want, tie);
  soft::SpanSorter sorter;
  sorter.begin(clip);
  for (size_t i = 0; i < polys.size(); ++i) submit(sorter, polys[i], colourOf(i), blend.data());
  sorter.end(got.pixels.data(), size.stride);
  int compared = 0;
  for (int y = 0; y < size.h; ++y) {
    for (int x = 0; x < size.w; ++x) {
      if (!inside(clip, x, y)) {
        EXPECT_EQ(got.at(x, y), 0)
            << "trial " << trial << " outside the clip box at " << x << "," << y;
        if (got.at(x, y) != 0) return sorter.stats();
        continue;
      }
      if (tie[size_t(y * size.w + x)]) continue;
      ++compared;
      EXPECT_EQ(int(got.at(x, y)), int(want.at(x, y)))
          << "trial " << trial << " at " << x << "," << y;
      if (got.at(x, y) != want.at(x, y)) return sorter.stats();
    }
    for (int x = size.w; x < size.stride; ++x) {
      EXPECT_EQ(got.at(x, y), 0) << "padding written";
      if (got.at(x, y) != 0) return sorter.stats();
    }
  }
  EXPECT_GT(compared, (clip.right - clip.left) * (clip.bottom - clip.top) / 2);
  return sorter.stats();
}

// A scene as 3-D drawing gives it: thousands of small triangles, deeply
// overlapping, some translucent when asked.
std::vector<Poly> denseScene(std::mt19937& rng, const Size& size, int count, bool translucent) {
  std::uniform_real_distribution<float> cx(0.0f, float(size.w)), cy(0.0f, float(size.h));
  std::uniform_real_distribution<float> extent(8.0f, 36.0f), q(0.05f, 1.0f), unit(-1.0f, 1.0f);
  std::vector<Poly> polys;
  while (int(polys.size()) < count) {
    const float x = cx(rng), y = cy(rng), s = extent(rng);
    Poly p;
    for (int k = 0; k < 3; ++k)
      p.v.push_back(at(std::clamp(x + unit(rng) * s, 0.0f, float(size.w)),
                       std::clamp(y + unit(rng) * s, 0.0f, float(size.h)), q(rng)));
    soft::PolygonGradients g;
    if (!soft::triangleSetup(0)(p.v.data(), 3, g)) std::swap(p.v[1], p.v[2]);
    if (!soft::triangleSetup(0)(p.v.data(), 3, g)) continue;
    p.translucent = translucent && rng() % 4 == 0;
    polys.push_back(p);
  }
  return polys;
}

}  // namespace

TEST(SpanSorter, RandomOverlappingOpaqueTrianglesMatchADepthBuffer) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Poly> polys;
    for (int i = 0; i < 2 + trial % 12; ++i) polys.push_back(randomTriangle(rng));
    expectMatchesReference(polys, trial);
    expectMatchesReference(polys, trial, kInner);
  }
}

TEST(SpanSorter, RandomOpaqueAndTranslucentTrianglesMatchADepthBuffer) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Poly> polys;
    for (int i = 0; i < 2 + trial % 10; ++i) {
      polys.push_back(randomTriangle(rng));
      polys.back().translucent = rng() % 3 == 0;
    }
    expectMatchesReference(polys, trial);
    expectMatchesReference(polys, trial, kInner);
  }
}

TEST(SpanSorter, CoplanarOverlapGoesToThePolygonStartingFurtherLeft) {
  const auto blend = blendTable();
  Poly a{{at(2, 2, 0.5f), at(30, 2, 0.5f), at(30, 20, 0.5f), at(2, 20, 0.5f)}};
  Poly b{{at(10, 5, 0.5f), at(40, 5, 0.5f), at(40, 25, 0.5f), at(10, 25, 0.5f)}};
  for (bool bFirst : {false, true}) {
    soft::SpanSorter sorter;
    sorter.begin(kW, kH);
    submit(sorter, bFirst ? b : a, bFirst ? 2 : 1, blend.data());
    submit(sorter, bFirst ? a : b, bFirst ? 1 : 2, blend.data());
    Frame f;
    sorter.end(f.pixels.data(), kStride);
    EXPECT_EQ(f.at(15, 10), 1);
    EXPECT_EQ(f.at(35, 10), 2);
    EXPECT_EQ(f.at(15, 22), 2);
  }
}

TEST(SpanSorter, BehindAllPolygonsAreHiddenEvenWhenNearer) {
  const auto blend = blendTable();
  Poly nearBehind{{at(0, 0, 0.9f), at(30, 0, 0.9f), at(30, 30, 0.9f), at(0, 30, 0.9f)}};
  Poly farNormal{{at(10, 10, 0.1f), at(40, 10, 0.1f), at(40, 40, 0.1f), at(10, 40, 0.1f)}};
  soft::SpanSorter sorter;
  sorter.begin(kW, kH);
  sorter.setBehindAll(true);
  submit(sorter, nearBehind, 1, blend.data());
  sorter.setBehindAll(false);
  submit(sorter, farNormal, 2, blend.data());
  Frame f;
  sorter.end(f.pixels.data(), kStride);
  EXPECT_EQ(f.at(5, 5), 1);
  EXPECT_EQ(f.at(20, 20), 2);
  EXPECT_EQ(f.at(35, 35), 2);
}

TEST(SpanSorter, FanTrianglesSharingKeyedEdgesWriteEachPixelOnce) {
  const auto counting = countingTable();
  // A fan around a sub-pixel centre; each triangle's edges carry the keys a
  // mesh would give them, so the shared spokes are one edge record each.
  const ScreenVertex c = at(31.3f, 23.7f, 0.5f);
  const int n = 9;
  std::vector<ScreenVertex> rim;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    rim.push_back(at(float(31.3 + 20 * std::cos(a)), float(23.7 + 20 * std::sin(a)), 0.5f));
  }
  for (bool translucent : {false, true}) {
    soft::SpanSorter sorter;
    sorter.begin(kW, kH);
    std::vector<int> reference(size_t(kW * kH), 0);
    for (int i = 0; i < n; ++i) {
      Poly p{{c, rim[size_t(i)], rim[size_t((i + 1) % n)]}, translucent};
      p.v[0].edgeKey = 100 + i;            // centre to rim i
      p.v[1].edgeKey = 200 + i;            // rim edge
      p.v[2].edgeKey = 100 + (i + 1) % n;  // rim i+1 back to the centre
      soft::FillInputs in;
      in.colourTable = counting.data();
      in.fillColour = 1;
      ASSERT_TRUE(sorter.addPolygon(p.v.data(), 3, soft::triangleSetup(0), 0.0f, in, 32u, true));
      const auto cover = rastertest::referenceCoverage(p.v.data(), 3, kW, kH);
      for (size_t k = 0; k < cover.size(); ++k) reference[k] += cover[k];
    }
    Frame f;
    sorter.end(f.pixels.data(), kStride);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(int(f.at(x, y)), reference[size_t(y * kW + x)]) << x << "," << y;
    (void)translucent;
  }
}

TEST(SpanSorter, PoolsGrowAndEveryPolygonIsDrawn) {
  const auto counting = countingTable();
  soft::SpanSorter sorter;
  sorter.begin(kW, kH);
  int want = 0;
  for (int i = 0; i < 1500; ++i, ++want)
    sorter.addRect(i % kW, (i / kW) % kH, i % kW, (i / kW) % kH, 0.5f, 9);
  for (int i = 0; i < 150; ++i, ++want) {
    const float x = float(i % 60), y = float((i / 60) * 10);
    Poly p{{at(x, y, 0.9f), at(x + 3, y, 0.9f), at(x, y + 3, 0.9f)}, true};
    soft::FillInputs in;
    in.colourTable = counting.data();
    ASSERT_TRUE(sorter.addPolygon(p.v.data(), 3, soft::triangleSetup(0), 0.0f, in, 32u, true));
  }
  Frame f;
  sorter.end(f.pixels.data(), kStride);
  EXPECT_EQ(sorter.stats().polygonsSubmitted, want);
  EXPECT_EQ(sorter.stats().polygonsDrawn, want);
}

TEST(SpanSorter, NoFrameLosesASpanWhenTheStoreOutgrowsItsFirstSize) {
  constexpr int W = 800, H = 600;
  std::vector<uint8_t> pixels(size_t(W * H));
  soft::SpanSorter sorter;
  auto frame = [&](int columns) {
    std::fill(pixels.begin(), pixels.end(), 0);
    sorter.begin(W, H);
    const int width = W / columns;
    for (int i = 0; i < columns; ++i)
      sorter.addRect(i * width, 0, i * width + width - 1, H - 1, 0.5f, uint8_t(i % 255 + 1));
    sorter.end(pixels.data(), W);
    int blank = 0;
    for (uint8_t p : pixels) blank += p == 0;
    return blank;
  };
  const int first = sorter.spanCapacity();
  // 80 columns of 600 rows are 48,000 spans, more than a fresh store holds;
  // then a frame with five times as many.
  EXPECT_EQ(frame(80), 0);
  EXPECT_GT(sorter.spanCapacity(), first);
  EXPECT_EQ(frame(400), 0);
  EXPECT_EQ(frame(10), 0);
}

TEST(SpanSorter, AFreshSortersFirstFrameOfADenseSceneMatchesADepthBuffer) {
  const Size big{800, 600, 808};
  std::mt19937 rng(11);
  for (bool translucent : {false, true}) {
    const auto polys = denseScene(rng, big, 4000, translucent);
    const auto stats =
        expectMatchesReference(polys, translucent, soft::ClipBox::whole(800, 600), big);
    EXPECT_GT(stats.spanWordsUsed, 60000);  // well past what a fresh store holds
    EXPECT_EQ(stats.polygonsRejected, 0);
  }
}

TEST(SpanSorter, PointsAndRectanglesAreClippedToTheClipBox) {
  for (const soft::ClipBox& clip : {kWhole, kInner}) {
    soft::SpanSorter sorter;
    sorter.begin(clip);
    sorter.addRect(-50, -50, 5000, 5000, 0.1f, 3);
    sorter.addRect(kW + 5, 3, kW + 9, 9, 0.9f, 4);  // wholly outside
    sorter.addRect(2, 3000, 2, 3000, 0.9f, 4);      // a point far below
    sorter.addRect(clip.right - 1, clip.bottom - 1, clip.right - 1, clip.bottom - 1, 0.9f, 5);
    sorter.addRect(clip.left - 1, clip.top, clip.left - 1, clip.bottom, 0.9f,
                   6);  // the column left of it
    Frame f;
    sorter.end(f.pixels.data(), kStride);
    EXPECT_EQ(sorter.stats().polygonsRejected, 3);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int want = !inside(clip, x, y)                           ? 0
                         : x == clip.right - 1 && y == clip.bottom - 1 ? 5
                                                                       : 3;
        ASSERT_EQ(f.at(x, y), want) << x << "," << y;
      }
      for (int x = kW; x < kStride; ++x) ASSERT_EQ(f.at(x, y), 0);
    }
  }
}

TEST(SpanSorter, EndWithNothingSubmittedDrawsNothingAndReleaseReallocates) {
  soft::SpanSorter sorter;
  sorter.begin(kW, kH);
  Frame f;
  sorter.end(f.pixels.data(), kStride);
  for (uint8_t p : f.pixels) ASSERT_EQ(p, 0);
  sorter.release();
  Poly p{{at(0, 0), at(10, 0), at(0, 10)}};
  EXPECT_FALSE(submit(sorter, p, 1, nullptr));  // no storage until begin
  sorter.begin(kW, kH);
  EXPECT_TRUE(submit(sorter, p, 1, nullptr));
  sorter.end(f.pixels.data(), kStride);
  EXPECT_EQ(f.at(1, 1), 1);
}

// The second generator (sorter quality off): the smaller depth value is nearer, and a frame
// that outgrows the span store stops its sweep where the store ran out, keeping the rows above;
// the next frame has room.
TEST(SpanSorter, TheSecondGeneratorTakesTheSmallerDepthAndStopsWhereTheStoreRunsOut) {
  const auto blend = blendTable();
  Poly nearer{{at(0, 0, 0.9f), at(30, 0, 0.9f), at(30, 30, 0.9f), at(0, 30, 0.9f)}};
  Poly farther{{at(10, 10, 0.1f), at(40, 10, 0.1f), at(40, 40, 0.1f), at(10, 40, 0.1f)}};
  for (bool high : {true, false}) {
    SCOPED_TRACE(high);
    soft::SpanSorter sorter;
    sorter.setHighQuality(high);
    sorter.begin(kW, kH);
    submit(sorter, nearer, 1, blend.data());
    submit(sorter, farther, 2, blend.data());
    Frame f;
    sorter.end(f.pixels.data(), kStride);
    EXPECT_EQ(f.at(5, 5), 1);
    EXPECT_EQ(f.at(20, 20), high ? 1 : 2);
    EXPECT_EQ(f.at(35, 35), 2);
  }

  constexpr int W = 800, H = 600;
  std::vector<uint8_t> pixels(size_t(W * H));
  soft::SpanSorter sorter;
  sorter.setHighQuality(false);
  // 80 columns of 600 rows are 48,000 spans, more than a fresh store holds.
  auto frame = [&] {
    std::fill(pixels.begin(), pixels.end(), 0);
    sorter.begin(W, H);
    for (int i = 0; i < 80; ++i) sorter.addRect(i * 10, 0, i * 10 + 9, H - 1, 0.5f, 7);
    sorter.end(pixels.data(), W);
  };
  const int first = sorter.spanCapacity();
  frame();
  EXPECT_GT(sorter.spanCapacity(), first);
  int lastDrawnRow = -1;
  for (int y = 0; y < H; ++y)
    if (pixels[size_t(y * W)] == 7) lastDrawnRow = y;
  EXPECT_GT(lastDrawnRow, 0);
  EXPECT_LT(lastDrawnRow, H - 1);
  for (int y = 0; y < lastDrawnRow; ++y) ASSERT_EQ(pixels[size_t(y * W + 5)], 7) << y;
  for (int y = lastDrawnRow + 1; y < H; ++y) ASSERT_EQ(pixels[size_t(y * W + W - 5)], 0) << y;
  frame();
  for (uint8_t p : pixels) ASSERT_EQ(p, 7);
}
