// The scene of SceneBench.cpp through the OpenGL renderer's drawing table
// on llvmpipe: the same 5,000 textured, perspective-correct triangles, as
// screen vertices handed to the table one by one (immediate mode, a texture
// of the texture manager), against SceneLlvmpipe, which hands llvmpipe the
// same triangles uploaded once.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "bench/raster/GLBench.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/Surface.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600, kTriangles = 5000, kTexture = 64;

void* lookUp(const char* name) { return SDL_GL_GetProcAddress(name); }

void SceneOpenGLTable(benchmark::State& state) {
  bench::GLBench context;
  if (!context.open(kWidth, kHeight) || !ogl::bindEntryPoints(lookUp)) {
    state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
    return;
  }
  state.SetLabel(context.renderer() + ", " + std::to_string(bench::GLBench::threads()) +
                 " thread(s)");
  // The triangles of the scene: the same seed and rules as SceneBench.cpp.
  std::mt19937 rng(1940);
  std::uniform_real_distribution<float> cx(20.0f, kWidth - 20.0f), cy(20.0f, kHeight - 20.0f);
  std::uniform_real_distribution<float> size(8.0f, 36.0f), q(0.1f, 1.0f), unit(0.0f, 1.0f);
  struct Vertex {
    Point3F at;
    float uv[2];
  };
  std::vector<Vertex> vertices;
  while (int32_t(vertices.size()) < kTriangles * 3) {
    const float x = cx(rng), y = cy(rng), s = size(rng);
    Vertex v[3];
    for (auto& p : v) {
      p.at.x = std::clamp(x + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kWidth));
      p.at.y = std::clamp(y + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kHeight));
      p.at.z = q(rng);
      p.uv[0] = unit(rng);
      p.uv[1] = unit(rng);
    }
    const double area = (double(v[2].at.x) - v[1].at.x) * (double(v[0].at.y) - v[1].at.y) -
                        (double(v[2].at.y) - v[1].at.y) * (double(v[0].at.x) - v[1].at.x);
    if (area == 0.0) continue;
    if (area < 0) std::swap(v[1], v[2]);
    vertices.insert(vertices.end(), v, v + 3);
  }
  std::unique_ptr<GFXBitmap> texture(GFXBitmap::create(kTexture, kTexture, 8));
  for (int32_t i = 0; i < kTexture * kTexture; ++i)
    texture->row(i / kTexture)[i % kTexture] = uint8_t((i * 7) ^ (i >> 6));
  GFXPalette palette;
  palette.setStandardColours();
  std::unique_ptr<ogl::Surface> surface(ogl::Surface::createOnCurrentContext(kWidth, kHeight));
  surface->setPaletteAll(&palette, 1);
  GFXFunctionTable* t = surface->getFunctionTable();
  auto frame = [&] {
    surface->lock();
    surface->clear(0);
    surface->begin3D();
    t->setZMode(surface.get(), 0);
    t->setFillMode(surface.get(), 1);
    t->setTexture(surface.get(), texture.get());
    for (int32_t i = 0; i < kTriangles; ++i) {
      for (int32_t k = 0; k < 3; ++k) {
        const Vertex& v = vertices[size_t(i * 3 + k)];
        t->addVertexTex(surface.get(), &v.at, v.uv, 0);
      }
      t->drawPoly(surface.get());
    }
    surface->end3D();
    surface->unlock();
    surface->present();  // waits for the end; the swap is the caller's (none here)
  };
  frame();  // warm up
  for (auto _ : state) frame();
  state.SetItemsProcessed(int64_t(state.iterations()) * kTriangles);
  surface.reset();
  ogl::clearEntryPoints();
}
BENCHMARK(SceneOpenGLTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
