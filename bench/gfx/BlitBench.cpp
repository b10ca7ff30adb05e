// The software blits in bytes drawn per second, against memcpy of the same
// rows: opaque, transparent, remapped, translucent and stretched, on a
// 256 x 256 bitmap into a 640 x 480 surface.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"

namespace {

constexpr int kSide = 256;

struct Scene {
  std::unique_ptr<GFXSurface> surface{GFXMemSurface::create(640, 480, 8)};
  std::unique_ptr<GFXBitmap> bitmap{GFXBitmap::create(kSide, kSide, 8)};
  GFXPalette palette;
  std::vector<uint8_t> remap = std::vector<uint8_t>(256), blend = std::vector<uint8_t>(65536);
  Scene() {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        bitmap->row(y)[x] = uint8_t((x * 7 + y * 3) % 5 == 0 ? 0 : x ^ y);
    for (int i = 0; i < 256; ++i) remap[i] = uint8_t(255 - i);
    for (int i = 0; i < 65536; ++i) blend[i] = uint8_t(((i >> 8) + (i & 255)) / 2);
    palette.records[0].remapTable = remap.data();
    palette.records[0].blendTable = blend.data();
    surface->setPaletteAll(&palette, 1);
    surface->lock();
  }
  ~Scene() {
    surface->unlock();
    palette.records[0].remapTable = palette.records[0].blendTable = nullptr;
  }
};

void run(benchmark::State& state, uint32_t flags, int32_t paletteId, int mirror) {
  Scene scene;
  scene.bitmap->flags |= flags;
  scene.bitmap->paletteIndex = paletteId;
  Point2I at(13, 17);
  for (auto _ : state) {
    scene.surface->drawBitmap(scene.bitmap.get(), &at, uint32_t(mirror));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_Memcpy(benchmark::State& state) {
  Scene scene;
  uint8_t* to = scene.surface->pixels + 17 * scene.surface->stride + 13;
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      std::memcpy(to + y * scene.surface->stride, scene.bitmap->row(y), kSide);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_BlitOpaque(benchmark::State& state) { run(state, 0, -1, 0); }
void BM_BlitOpaqueMirrored(benchmark::State& state) { run(state, 0, -1, 3); }
void BM_BlitRemapped(benchmark::State& state) { run(state, 0, 0, 0); }
void BM_BlitTransparent(benchmark::State& state) { run(state, 1, -1, 0); }
void BM_BlitTranslucent(benchmark::State& state) { run(state, 4, -1, 0); }

void BM_BlitStretched(benchmark::State& state) {
  Scene scene;
  scene.bitmap->flags |= uint32_t(state.range(0));
  Point2I at(0, 0), extent(600, 450);
  for (auto _ : state) {
    scene.surface->drawBitmapStretch(scene.bitmap.get(), &at, &extent, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 600 * 450);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BlitOpaque);
BENCHMARK(BM_BlitOpaqueMirrored);
BENCHMARK(BM_BlitRemapped);
BENCHMARK(BM_BlitTransparent);
BENCHMARK(BM_BlitTranslucent);
BENCHMARK(BM_BlitStretched)->Arg(0)->Arg(1)->Arg(4);

}  // namespace
