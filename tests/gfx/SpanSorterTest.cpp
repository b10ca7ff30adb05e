#include <gtest/gtest.h>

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

struct Frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kStride * kH), 0);
  uint8_t& at(int x, int y) { return pixels[size_t(y * kStride + x)]; }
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
  std::vector<double> depth(size_t(kW * kH), -INFINITY);
  tie.assign(size_t(kW * kH), false);
  auto close = [](double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
  };
  for (size_t i = 0; i < polys.size(); ++i) {
    if (polys[i].translucent) continue;
    const auto g = planesOf(polys[i]);
    soft::scanConvert(polys[i].v.data(), int32_t(polys[i].v.size()), kW, kH,
                      [&](int32_t y, int32_t x, int32_t n) {
                        for (int32_t px = x; px < x + n; ++px) {
                          const double d = depthAt(g, px, y);
                          const size_t p = size_t(y * kW + px);
                          if (close(d, depth[p])) tie[p] = true;
                          if (d > depth[p]) {
                            if (!close(d, depth[p])) tie[p] = false;
                            depth[p] = d;
                            out.at(px, y) = uint8_t(i + 1);
                          }
                        }
                      });
  }
  for (size_t i = 0; i < polys.size(); ++i) {
    if (!polys[i].translucent) continue;
    const auto g = planesOf(polys[i]);
    soft::scanConvert(polys[i].v.data(), int32_t(polys[i].v.size()), kW, kH,
                      [&](int32_t y, int32_t x, int32_t n) {
                        for (int32_t px = x; px < x + n; ++px) {
                          const double d = depthAt(g, px, y);
                          const size_t p = size_t(y * kW + px);
                          if (close(d, depth[p])) tie[p] = true;
                          if (d > depth[p])
                            out.at(px, y) = blend[size_t((i + 1) * 256 + out.at(px, y))];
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
// nothing is written.
void expectMatchesReference(const std::vector<Poly>& polys, int trial,
                            const soft::ClipBox& clip = kWhole) {
  const auto blend = blendTable();
  Frame want, got;
  std::vector<bool> tie;
  depthBufferReference(polys, blend.data(), want, tie);
  soft::SpanSorter sorter;
  sorter.begin(clip);
  for (size_t i = 0; i < polys.size(); ++i) submit(sorter, polys[i], uint8_t(i + 1), blend.data());
  sorter.end(got.pixels.data(), kStride);
  int compared = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (!inside(clip, x, y)) {
        ASSERT_EQ(got.at(x, y), 0)
            << "trial " << trial << " outside the clip box at " << x << "," << y;
        continue;
      }
      if (tie[size_t(y * kW + x)]) continue;
      ++compared;
      ASSERT_EQ(int(got.at(x, y)), int(want.at(x, y)))
          << "trial " << trial << " at " << x << "," << y;
    }
    for (int x = kW; x < kStride; ++x) ASSERT_EQ(got.at(x, y), 0) << "padding written";
  }
  EXPECT_GT(compared, (clip.right - clip.left) * (clip.bottom - clip.top) / 2);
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

TEST(SpanSorter, AFullSpanStoreLosesSpansForThatFrameOnly) {
  constexpr int W = 800, H = 600;
  std::vector<uint8_t> pixels(size_t(W * H));
  soft::SpanSorter sorter;
  auto frame = [&] {
    std::fill(pixels.begin(), pixels.end(), 0);
    sorter.begin(W, H);
    for (int i = 0; i < 80; ++i) sorter.addRect(i * 10, 0, i * 10 + 9, H - 1, 0.5f, uint8_t(i + 1));
    sorter.end(pixels.data(), W);
    int blank = 0;
    for (uint8_t p : pixels) blank += p == 0;
    return blank;
  };
  const int before = sorter.spanCapacity();
  EXPECT_GT(frame(), 0);  // 48000 spans do not fit the first store
  EXPECT_GT(sorter.spanCapacity(), before);
  EXPECT_EQ(frame(), 0);  // the next frame has room for them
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
