// One scene of 5,000 textured, perspective-correct triangles at 800 x 600,
// drawn in the same run by our rasteriser and by Mesa's llvmpipe through
// OpenGL, each pair doing the same work:
// - the immediate path (every triangle drawn over the ones before, no
//   depth) against llvmpipe without a depth test;
// - the span sorter (each pixel shows the nearest triangle) against
//   llvmpipe with a depth buffer and a less-than test.
// Both sides clear the frame each time. llvmpipe gets its vertex and texture
// data uploaded once, outside the timed loop (SceneLlvmpipeUploaded, the
// drawing tables' reference: again each frame, and the texture filtered
// bilinearly as the tables filter theirs), and renders with the threads LP_NUM_THREADS gives it
// (Mesa's default when it is not set); ours use one thread. The ratios are printed at the end of
// the run.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/raster/GLBench.h"
#include "gfx/soft/PolySetupScan.h"
#include "gfx/soft/SpanFill.h"
#include "gfx/soft/SpanSorter.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600, kTriangles = 5000, kTexture = 64;

struct Scene {
  std::vector<soft::ScreenVertex> vertices;  // three a triangle, clockwise
  std::vector<uint8_t> texture;              // 8-bit, with guard rows
  std::vector<uint8_t> rgba;
  Scene() {
    std::mt19937 rng(1940);
    std::uniform_real_distribution<float> cx(20.0f, kWidth - 20.0f), cy(20.0f, kHeight - 20.0f);
    std::uniform_real_distribution<float> size(8.0f, 36.0f), q(0.1f, 1.0f), unit(0.0f, 1.0f);
    while (int32_t(vertices.size()) < kTriangles * 3) {
      const float x = cx(rng), y = cy(rng), s = size(rng);
      soft::ScreenVertex v[3];
      for (auto& p : v) {
        p.x = std::clamp(x + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kWidth));
        p.y = std::clamp(y + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kHeight));
        p.q = q(rng);
        p.u = unit(rng);
        p.v = unit(rng);
      }
      const double area = (double(v[2].x) - v[1].x) * (double(v[0].y) - v[1].y) -
                          (double(v[2].y) - v[1].y) * (double(v[0].x) - v[1].x);
      if (area == 0.0) continue;
      if (area < 0) std::swap(v[1], v[2]);
      vertices.insert(vertices.end(), v, v + 3);
    }
    texture.resize(size_t(kTexture * (kTexture + 2)));
    rgba.resize(size_t(kTexture * kTexture * 4));
    for (int32_t i = 0; i < kTexture * kTexture; ++i) {
      texture[size_t(i)] = uint8_t((i * 7) ^ (i >> 6));
      for (int c = 0; c < 4; ++c) rgba[size_t(i * 4 + c)] = uint8_t(texture[size_t(i)] * (c + 1));
    }
  }
};

const Scene& scene() {
  static const Scene s;
  return s;
}

void SceneImmediate(benchmark::State& state) {
  const Scene& s = scene();
  std::vector<uint8_t> frame(size_t(kWidth * kHeight));
  const soft::Filler& filler = soft::fillerFor(6);
  const soft::FillInputs in{s.texture.data(), kTexture, kTexture, nullptr, 0};
  for (auto _ : state) {
    std::fill(frame.begin(), frame.end(), 0);
    for (int32_t t = 0; t < kTriangles; ++t) {
      const soft::ScreenVertex* v = &s.vertices[size_t(t * 3)];
      soft::PolygonGradients g;
      if (!soft::triangleSetup(6)(v, 3, g)) continue;
      soft::FillContext context;
      filler.prepare(context, g, in);
      soft::scanConvert(v, 3, kWidth, kHeight, [&](int32_t y, int32_t x, int32_t n) {
        filler.span(context, y, x, n, frame.data() + size_t(y) * kWidth);
      });
    }
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}
BENCHMARK(SceneImmediate)->Unit(benchmark::kMillisecond)->UseRealTime();

void SceneSorted(benchmark::State& state) {
  const Scene& s = scene();
  std::vector<uint8_t> frame(size_t(kWidth * kHeight));
  const soft::FillInputs in{s.texture.data(), kTexture, kTexture, nullptr, 0};
  soft::SpanSorter sorter;
  for (auto _ : state) {
    std::fill(frame.begin(), frame.end(), 0);
    sorter.begin(kWidth, kHeight);
    for (int32_t t = 0; t < kTriangles; ++t)
      sorter.addPolygon(&s.vertices[size_t(t * 3)], 3, soft::triangleSetup(6), 0.0f, in, 6, false);
    sorter.end(frame.data(), kWidth);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}
BENCHMARK(SceneSorted)->Unit(benchmark::kMillisecond)->UseRealTime();

void drawWithLlvmpipe(benchmark::State& state, bool depthTest, bool upload = false) {
  // The drawing tables filter their textures; the span fillers take the nearest texel.
  const Scene& s = scene();
  bench::GLBench gl;
  if (!gl.open(kWidth, kHeight)) {
    state.SkipWithError(("no OpenGL context: " + gl.error()).c_str());
    return;
  }
  state.SetLabel(gl.renderer() + ", " + bench::GLBench::threadsLabel());
  gl.setTexture(s.rgba.data(), kTexture, kTexture, upload);
  std::vector<bench::GLBenchTriangle> triangles(kTriangles);
  for (int32_t t = 0; t < kTriangles; ++t)
    for (int k = 0; k < 3; ++k) {
      const soft::ScreenVertex& v = s.vertices[size_t(t * 3 + k)];
      triangles[size_t(t)].x[k] = v.x;
      triangles[size_t(t)].y[k] = v.y;
      triangles[size_t(t)].w[k] = 1.0f / v.q;
      triangles[size_t(t)].u[k] = v.u;
      triangles[size_t(t)].v[k] = v.v;
    }
  gl.setTriangles(triangles.data(), kTriangles, depthTest);
  gl.draw();  // warm up the shader cache
  for (auto _ : state) gl.draw(upload);
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
}

void SceneLlvmpipe(benchmark::State& state) { drawWithLlvmpipe(state, false); }
BENCHMARK(SceneLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void SceneLlvmpipeDepthTest(benchmark::State& state) { drawWithLlvmpipe(state, true); }
BENCHMARK(SceneLlvmpipeDepthTest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference of the drawing tables, which make their vertices each
// frame and filter their texture: the triangles uploaded again before every
// frame, the texture filtered.
void SceneLlvmpipeUploaded(benchmark::State& state) { drawWithLlvmpipe(state, false, true); }
BENCHMARK(SceneLlvmpipeUploaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
