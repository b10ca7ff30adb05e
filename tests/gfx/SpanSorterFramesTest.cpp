// The span sorter's frames over a few hundred random scenes, hashed and
// held against the hashes the sorter gave when its visibility was settled:
// any change to how the sweep, the row resolution or the fillers work must
// keep every pixel. The scenes mix what the sorter treats apart: exact depth
// ties, translucent and colour-keyed polygons, polygons behind all others,
// clip boxes inside the surface, vertices past its edges, meshes whose
// neighbours share keyed edges, concave polygons, points and rectangles.
//
// When a sorter change alters a hash on purpose, print the new values with
// --gtest_also_run_disabled_tests --gtest_filter=*PrintHashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "gfx/soft/PolySetup.h"
#include "gfx/soft/SpanSorter.h"
#include "tests/gfx/RasterTestSupport.h"

using soft::ScreenVertex;

namespace {

struct SceneKind {
  const char* name;
  int width, height, stride;
  int scenes;
  int polygons;     // up to this many a scene
  int translucent;  // in 16ths
  int behindAll;    // in 16ths
  int concave;      // in 16ths
  bool ties;        // depths from a few levels, so that planes coincide
  bool clipped;     // clip boxes inside the surface
  bool meshes;      // keyed neighbours
  bool rects;       // points and rectangles too
  bool textured;    // the perspective and affine fillers
  uint64_t hash;    // of all its frames, as the settled sorter drew them
};

// The fill states of the scenes: solid, shaded, translucent, affine,
// perspective, colour-keyed and translucent textures.
constexpr uint32_t kOpaqueStates[] = {0, 1, 2, 3, 6, 7, 22, 134};
constexpr uint32_t kAfterStates[] = {32, 34, 38, 66, 71, 86, 198};
// Those with a set-up for polygons of more than three sides.
constexpr uint32_t kOpaquePolygonStates[] = {0, 6, 134};
constexpr uint32_t kAfterPolygonStates[] = {32, 38, 198};
// A polygon whose depth varies steeply may send a span's ends far past its
// texels: it gets the wrapped fillers.
constexpr uint32_t kOpaqueWrappedStates[] = {0, 134, 150};
constexpr uint32_t kAfterWrappedStates[] = {32, 198, 214};

// A 64 x 64 texture inside guard rows: a span's ends may reach a little
// past the texels its vertices name.
struct Inputs {
  static constexpr size_t kGuard = 16 * 64;
  std::vector<uint8_t> storage, table;
  const uint8_t* texture() const { return storage.data() + kGuard; }
  Inputs() : storage(64 * 64 + 2 * kGuard), table(65536) {
    for (size_t i = 0; i < storage.size(); ++i) storage[i] = uint8_t((i * 7) ^ (i >> 6));
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) table[size_t(s * 256 + d)] = uint8_t(s * 7 + d * 3 + 1);
    // Colour key 0 leaves the pixel: make some texels transparent.
    for (size_t i = 0; i < storage.size(); i += 5) storage[i] = 0;
  }
};

class Scenes {
 public:
  Scenes(const SceneKind& kind, uint32_t seed) : k_(kind), rng_(seed) {}

  void draw(soft::SpanSorter& sorter, std::vector<uint8_t>& pixels) {
    soft::ClipBox clip = soft::ClipBox::whole(k_.width, k_.height);
    if (k_.clipped && pick(4) != 0) {
      clip.left = pick(k_.width / 3);
      clip.top = pick(k_.height / 3);
      clip.right = k_.width - pick(k_.width / 3);
      clip.bottom = k_.height - pick(k_.height / 3);
    }
    sorter.begin(clip);
    const int count = 1 + pick(k_.polygons);
    for (int i = 0; i < count; ++i) {
      sorter.setBehindAll(pick(16) < k_.behindAll);
      if (k_.rects && pick(6) == 0) {
        addRect(sorter);
      } else if (k_.meshes && pick(5) == 0) {
        addMesh(sorter);
      } else {
        const int n = pick(16) < k_.concave ? 5 + pick(4) : 3 + pick(3) / 2;
        const bool flat = k_.ties && pick(2) == 0;
        addPolygon(sorter, shape(n, pick(16) < k_.concave, flat), flat);
      }
    }
    sorter.setBehindAll(false);
    sorter.end(pixels.data(), k_.stride);
  }

 private:
  int pick(int n) { return n <= 0 ? 0 : int(rng_() % uint32_t(n)); }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  float depth() {
    if (k_.ties) return 0.125f * float(1 + pick(7));
    return uniform(0.05f, 1.0f);
  }
  float column() {
    // Past the surface's edges by up to a pixel (the furthest a vertex may
    // lie out), and sometimes exactly on a pixel.
    const float x = uniform(-1.0f, float(k_.width) + 1.0f);
    return pick(4) == 0 ? std::round(x) : x;
  }
  float row() {
    const float y = uniform(-1.0f, float(k_.height) + 1.0f);
    return pick(4) == 0 ? std::round(y) : y;
  }

  // A polygon around a centre: convex, or a star whose points go in and out.
  std::vector<ScreenVertex> shape(int n, bool concave, bool flat) {
    const float cx = column(), cy = row();
    const float reach = uniform(2.0f, float(k_.width) / 2.5f);
    const float phase = uniform(0.0f, 6.2831853f);
    const float q = depth();
    std::vector<ScreenVertex> v;
    for (int i = 0; i < n; ++i) {
      const float a = phase + 6.2831853f * float(i) / float(n);
      const float r = reach * (concave && i % 2 ? 0.35f : uniform(0.6f, 1.0f));
      ScreenVertex p = rastertest::at(std::clamp(cx + r * std::cos(a), -1.0f, float(k_.width) + 1),
                                      std::clamp(cy + r * std::sin(a), -1.0f, float(k_.height) + 1),
                                      flat ? q : depth());
      // From the position, so that the unwrapped fillers stay near the texture.
      p.u = (p.x + 1.0f) / float(k_.width + 2);
      p.v = (p.y + 1.0f) / float(k_.height + 2);
      p.red = uniform(0.0f, 1.0f);
      p.green = uniform(0.0f, 1.0f);
      p.blue = uniform(0.0f, 1.0f);
      v.push_back(p);
    }
    return v;
  }

  void addPolygon(soft::SpanSorter& sorter, std::vector<ScreenVertex> v, bool flat) {
    const bool after = pick(16) < k_.translucent;
    const int32_t n = int32_t(v.size());
    uint32_t state = after ? 32 : 0;
    if (k_.textured && !flat)
      state = after ? kAfterWrappedStates[pick(std::size(kAfterWrappedStates) - (n > 3))]
                    : kOpaqueWrappedStates[pick(std::size(kOpaqueWrappedStates) - (n > 3))];
    else if (k_.textured && n == 3)
      state = after ? kAfterStates[pick(std::size(kAfterStates))]
                    : kOpaqueStates[pick(std::size(kOpaqueStates))];
    else if (k_.textured)
      state = after ? kAfterPolygonStates[pick(std::size(kAfterPolygonStates))]
                    : kOpaquePolygonStates[pick(std::size(kOpaquePolygonStates))];
    soft::FillInputs in{inputs_.texture(), 64, 64, inputs_.table.data(), uint32_t(1 + pick(255))};
    const soft::SetupRoutine setup =
        n == 3 ? soft::triangleSetup(state) : soft::polygonSetup(state);
    soft::PolygonGradients g;
    if (!setup(v.data(), n, g)) std::reverse(v.begin(), v.end());  // the other winding
    sorter.addPolygon(v.data(), n, setup, 60.0f, in, state, after);
  }

  // A small grid of quads split in two, every inner edge keyed so that the
  // neighbours on either side share it.
  void addMesh(soft::SpanSorter& sorter) {
    const int cells = 2 + pick(3);
    const float x0 = column(), y0 = row(), step = uniform(1.5f, float(k_.width) / 6.0f);
    const float q = depth();
    auto corner = [&](int i, int j) {
      ScreenVertex p = rastertest::at(std::min(x0 + step * float(i), float(k_.width) + 1),
                                      std::min(y0 + step * float(j), float(k_.height) + 1), q);
      p.u = float(i) / float(cells);
      p.v = float(j) / float(cells);
      return p;
    };
    auto key = [&](int a, int b) {  // of the edge between corners a and b
      return 1 + std::min(a, b) * 64 + std::max(a, b);
    };
    const int stride = cells + 1;
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i) {
        const int a = j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
        for (const auto& tri : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
          std::vector<ScreenVertex> v;
          for (int t = 0; t < 3; ++t) {
            ScreenVertex p = corner(tri[size_t(t)] % stride, tri[size_t(t)] / stride);
            p.edgeKey = key(tri[size_t(t)], tri[size_t((t + 1) % 3)]);
            v.push_back(p);
          }
          addPolygon(sorter, v, true);
        }
      }
  }

  void addRect(soft::SpanSorter& sorter) {
    const int x = pick(k_.width + 4) - 2, y = pick(k_.height + 4) - 2;
    const bool point = pick(2) == 0;
    const int w = point ? 0 : pick(k_.width / 2), h = point ? 0 : pick(k_.height / 2);
    sorter.addRect(x, y, x + w, y + h, depth(), uint8_t(1 + pick(255)));
  }

  const SceneKind& k_;
  std::mt19937 rng_;
  Inputs inputs_;
};

uint64_t hashOf(const std::vector<uint8_t>& pixels, uint64_t h) {
  for (uint8_t p : pixels) h = (h ^ p) * 0x100000001b3ull;
  return h;
}

const SceneKind kKinds[] = {
    {"opaque", 64, 48, 70, 120, 14, 0, 0, 0, false, false, false, false, false,
     0x58d605d4e133ed9eull},
    {"ties", 64, 48, 70, 120, 14, 0, 0, 0, true, false, false, false, false, 0x405238ca597dbae9ull},
    {"translucent", 64, 48, 70, 120, 14, 6, 0, 0, false, false, false, false, false,
     0x2e7ce715533f70f5ull},
    {"clipped", 64, 48, 70, 120, 14, 4, 0, 2, false, true, false, true, false,
     0x8b36aa03e8e90a18ull},
    {"behind all", 64, 48, 70, 100, 12, 4, 4, 0, true, false, false, true, false,
     0xaa23fa5b1c6c9c34ull},
    {"concave", 64, 48, 70, 100, 10, 4, 0, 10, false, false, false, false, false,
     0x6a97482ccbd9f478ull},
    {"meshes", 96, 72, 100, 80, 10, 4, 2, 0, true, true, true, false, true, 0x1a7f0fbe85a8a8c1ull},
    {"textured", 160, 120, 168, 60, 60, 5, 1, 2, false, true, true, true, true,
     0x5667255bbf705838ull},
    // So many crossings on a row that its pieces run out.
    {"crowded", 1000, 12, 1000, 4, 2000, 3, 0, 0, false, false, false, false, false,
     0xf4dc4099fe2649bcull},
    {"dense", 400, 300, 404, 6, 1500, 3, 1, 1, true, false, true, true, true,
     0xb5c3a64a1fe545b9ull},
};

struct Drawn {
  int64_t submitted = 0, drawn = 0, rejected = 0;
};

uint64_t framesHash(const SceneKind& kind, Drawn* drawn = nullptr) {
  Scenes scenes(kind, 1940u + uint32_t(kind.scenes) * 7u + uint32_t(kind.polygons));
  soft::SpanSorter sorter;  // one sorter for all, as the game reuses its own
  std::vector<uint8_t> pixels(size_t(kind.stride * kind.height));
  uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < kind.scenes; ++i) {
    std::fill(pixels.begin(), pixels.end(), uint8_t(i));
    scenes.draw(sorter, pixels);
    h = hashOf(pixels, h);
    if (drawn) {
      drawn->submitted += sorter.stats().polygonsSubmitted;
      drawn->drawn += sorter.stats().polygonsDrawn;
      drawn->rejected += sorter.stats().polygonsRejected;
    }
  }
  return h;
}

}  // namespace

TEST(SpanSorterFrames, EveryFrameKeepsThePixelsOfTheSettledSorter) {
  for (const SceneKind& kind : kKinds)
    EXPECT_EQ(framesHash(kind), kind.hash) << kind.name << " scenes";
}

TEST(SpanSorterFrames, DISABLED_PrintHashes) {
  for (const SceneKind& kind : kKinds) {
    Drawn d;
    const uint64_t h = framesHash(kind, &d);
    std::printf("%-12s 0x%016llxull  (%lld submitted, %lld drawn, %lld rejected)\n", kind.name,
                (unsigned long long)h, (long long)d.submitted, (long long)d.drawn,
                (long long)d.rejected);
  }
}
