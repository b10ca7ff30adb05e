// The scene of SceneBench.cpp through the Glide renderer's drawing table on
// our board (OpenGL 3.3 on llvmpipe): the same 5,000 textured triangles as
// SceneOpenGLTable, handed to the table one by one with the texture set
// once, each frame waited for (the board idle, no swap), as the OpenGL
// table's is.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/raster/GLBench.h"
#include "bench/raster/SceneTriangles.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXDevice.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXPalette.h"
#include "gfx/glide/GlideBinding.h"
#include "gfx/glide/GlideDevice.h"
#include "gfx/glide/GlideSurface.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/glide/Board.h"

namespace {

// Adapts findEntry to the callback shape bindGlideEntries takes; the first argument is ignored.
void* boardEntry(void*, const char* name) { return glidelayer::findEntry(name); }

void SceneGlideTable(benchmark::State& state) {
  const int32_t width = bench::kSceneWidth, height = bench::kSceneHeight;
  if (!plat::startVideo()) {
    state.SkipWithError("no video");
    return;
  }
  plat::registerWindowClass({"SceneGlideTable", plat::defaultWindowProc, plat::cs::OwnDC});
  const plat::WindowHandle window =
      plat::createWindow("SceneGlideTable", "glide", plat::ws::Visible, 0, 0, width, height);
  GFXDeviceDesc d;
  glide::Surface* opened = nullptr;
  // The order matters: the surface is created only after the window exists, the entries are bound
  // and the device is described. If a step fails, the later ones are skipped and opened stays
  // null.
  if (window && glide::bindGlideEntries(boardEntry, nullptr) && glide::describeGlideDevice(&d))
    opened = glide::Surface::create(window, width, height, true);
  std::unique_ptr<glide::Surface> surface(opened);
  if (!surface) {
    // No return here, so that a failure still reaches the shared cleanup at the end.
    state.SkipWithError("no Glide board");
  } else {
    GFXDeviceManager::renderOptions().syncToRetrace = 0;
    const std::vector<bench::SceneVertex> vertices = bench::sceneTriangles();
    std::unique_ptr<GFXBitmap> texture = bench::sceneTexture();
    GFXPalette palette;
    palette.setStandardColours();
    surface->setPaletteAll(&palette, 1);
    GFXFunctionTable* t = surface->getFunctionTable();
    // One frame sets the modes and texture once, then makes 15,000 addVertexTex calls and 5,000
    // drawPoly calls, one for every three vertices.
    auto frame = [&] {
      surface->clear(0);
      surface->begin3D();
      t->setZMode(surface.get(), 0);
      t->setFillMode(surface.get(), 1);
      t->setTexture(surface.get(), texture.get());
      for (int32_t i = 0; i < bench::kSceneTriangles; ++i) {
        for (int32_t k = 0; k < 3; ++k) {
          const bench::SceneVertex& v = vertices[size_t(i * 3 + k)];
          t->addVertexTex(surface.get(), &v.at, v.uv, 0);
        }
        t->drawPoly(surface.get());
      }
      surface->end3D();
      glide::board().grSstIdle();  // waits for the board
    };
    // One untimed frame keeps first-use work out of the measurement.
    frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(int64_t(state.iterations()) * bench::kSceneTriangles);
    state.SetLabel(bench::GLBench::threadsLabel());
  }
  // Destroyed by hand because its destructor would otherwise run at the end of the function, after
  // the library is unloaded and the window gone.
  surface.reset();
  glide::unloadGlideLibrary();
  glide::forgetProbe();
  // The window can be null if its creation failed; the class and video are released either way.
  if (window) plat::destroyWindow(window);
  plat::unregisterWindowClass("SceneGlideTable");
  plat::stopVideo();
}
// Wall-clock time also counts work done on threads other than the calling one.
BENCHMARK(SceneGlideTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
