// The scene of SceneBench.cpp through the OpenGL renderer's drawing table
// on llvmpipe: the same 5,000 textured, perspective-correct triangles, as
// screen vertices handed to the table one by one (immediate mode, a texture
// of the texture manager), against SceneLlvmpipeUploaded, which hands
// llvmpipe the same triangles uploaded each frame.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "bench/raster/GLBench.h"
#include "bench/raster/SceneTriangles.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/Surface.h"

namespace {

constexpr int32_t kWidth = bench::kSceneWidth, kHeight = bench::kSceneHeight,
                  kTriangles = bench::kSceneTriangles;

void* lookUp(const char* name) { return SDL_GL_GetProcAddress(name); }

void SceneOpenGLTable(benchmark::State& state) {
  bench::GLBench context;
  if (!context.open(kWidth, kHeight) || !ogl::bindEntryPoints(lookUp)) {
    state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
    return;
  }
  state.SetLabel(context.renderer() + ", " + bench::GLBench::threadsLabel());
  const std::vector<bench::SceneVertex> vertices = bench::sceneTriangles();
  std::unique_ptr<GFXBitmap> texture = bench::sceneTexture();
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
        const bench::SceneVertex& v = vertices[size_t(i * 3 + k)];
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
