// A software frame of terrain 300 m up (800 x 600) against the same frame's
// screen triangles handed straight to the software table, and the share of
// the worst frame of a low, fast pass that building composite textures takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "gfx/soft/SoftwareTable.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/render/RenderContext.h"
#include "terrain/builder/TerrainBuilder.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/grid/Grid.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/textures/MipFile.h"
#include "terrain/textures/TerrainTextureGFX.h"
#include "terrain/textures/TexelHalving.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kGrids = 3;

// Tiles of noisy colour ranges by class letter, in the game palette's first colours.
void writeTiles(const std::string& folder, const GFXPalette& palette) {
  uint8_t table[1024];
  palette.toRGBQuads(table);
  uint32_t seed = 1;
  for (const std::string& name : terrain::defaultTileNames()) {
    terrain::MipDescription d;
    terrain::mipPrepare(d, 128, 128, 0, -1);
    std::vector<uint8_t> file(terrain::mipFileSize(d));
    terrain::mipWrite(d, file.data(), table);
    std::vector<uint8_t> level(128 * 128);
    for (int r = 0; r < 128; ++r)
      for (int c = 0; c < 128; ++c) {
        const int quarter = r >= 64 ? (c >= 64 ? 1 : 0) : (c >= 64 ? 3 : 2);
        seed = seed * 1103515245u + 12345u;
        const uint8_t base = uint8_t(40 + 24 * (name[size_t(quarter)] % 5));
        level[size_t(r) * 128 + size_t(c)] = uint8_t(base + ((seed >> 16) % 8));
      }
    for (int l = 0; l <= d.reducedLevels; ++l) {
      terrain::mipStoreLevel(d, l, level.data(), file.data() + terrain::kMipPixelOffset);
      std::vector<uint8_t> half(level.size() / 4);
      const int side = 128 >> l;
      if (side > 1) terrain::halveBySampling(level.data(), side, side, half.data());
      level = half;
    }
    std::unique_ptr<TrnFileIO> io(createTrnFileIO(kTrnFileHost, nullptr));
    writeWholeTrnFile(*io, (folder + "/" + name + ".bmp").c_str(), file);
  }
}

int16_t relief(int i, int j) {
  const double x = i * 256.0, y = j * 256.0;
  const double h = 600 * std::sin(x / 9000.0) * std::cos(y / 7000.0) + 0.01 * (x + y) - 300 +
                   80 * std::sin(x / 900.0 + y / 1300.0);
  return int16_t(std::clamp(h, 0.0, 3000.0));
}

// The terrain, built once into a temporary folder, drawn on an 800 x 600 surface.
struct Scene {
  Scene() {
    char pattern[] = "/tmp/terrain-bench-XXXXXX";
    folder = mkdtemp(pattern);
    palette.reset(GFXPalette::loadFile(ULMARA_GAME_DIR "/data/skypal00.ppl"));
    if (!palette) std::abort();
    writeTiles(folder, *palette);
    const int samples = kGrids * 128 + 1;
    std::vector<int16_t> heights(size_t(samples) * samples);
    for (int j = 0; j < samples; ++j)
      for (int i = 0; i < samples; ++i) heights[size_t(j) * samples + size_t(i)] = relief(i, j);
    std::vector<terrain::BuilderGrid> grids =
        terrain::gridsFromHeightField(heights, kGrids, kGrids);
    std::string why;
    terrain::buildTerrain(folder + "/bench.trn", grids, terrain::defaultTileNames(), why);
    terrain::makeGridTextures(grids, folder, terrain::defaultTileNames(), true, why);

    surface.reset(GFXMemSurface::create(kWidth, kHeight, 8));
    surface->setPaletteAll(palette.get(), 1);
    const float halfWidth = std::tan(0.5236f);
    camera = std::make_unique<QZ::PerspectiveCamera>(
        RectI(0, 0, kWidth, kHeight),
        RectF(-halfWidth, halfWidth * 0.75f, halfWidth, -halfWidth * 0.75f), 1.0f, 100000.0f);
    context = std::make_unique<QZ::RenderContext>(surface.get(), camera.get(), &lights);
    database.fileKind = kTrnFileHost;
    terrainSetFogRange(5000.0f, 50000.0f);
    database.createRenderer(kRendererKindDrawing);
    TerrainView view{camera.get(), surface.get(), context.get()};
    database.renderer()->setView(view);
    database.setDetail(5);
    database.textureSetMode = 9;
    database.loadTerrain((folder + "/bench.trn").c_str());
    database.textures()->loadTextures(1);
    database.setWarmUpPasses(6);
  }
  ~Scene() {
    database.releaseAll();
    terrainSetRenderContext(nullptr);
    std::filesystem::remove_all(folder);
  }
  void place(float x, float y, float z) {
    const float above = std::max(0.0f, database.heightAt(int32_t(x), int32_t(y)));
    database.renderer()->setCameraTransform(int32_t(x), int32_t(y), int32_t(above + z), -0.17f,
                                            0.0f, -0.785f);
  }
  int32_t frame() {
    context->lock();
    surface->clear(13);
    surface->begin3D();
    const int32_t triangles = database.update();
    surface->end3D();
    context->unlock();
    return triangles;
  }

  std::string folder;
  std::unique_ptr<GFXPalette> palette;
  std::unique_ptr<GFXSurface> surface;
  std::unique_ptr<QZ::PerspectiveCamera> camera;
  QZ::LightSet lights;
  std::unique_ptr<QZ::RenderContext> context;
  TerrainDatabase database;
};

void BM_TerrainSoftwareFrame(benchmark::State& state) {
  Scene scene;
  scene.place(30000, 30000, 300);
  for (int k = 0; k < 8; ++k) scene.frame();
  int32_t triangles = 0;
  for (auto _ : state) triangles = scene.frame();
  state.counters["triangles"] = triangles;
}
BENCHMARK(BM_TerrainSoftwareFrame)->Unit(benchmark::kMillisecond);

// One frame's calls on the table, kept to be made again without the terrain.
struct TableCall {
  enum Kind { kVertex, kPoly, kTexture, kFill, kOption, kShade, kFog, kFillColour } kind;
  Point3F xyq{};
  float uv[2] = {};
  float colour[5] = {};
  bool hasUv = false;
  uint32_t value = 0;
  GFXBitmap* bitmap = nullptr;
};
std::vector<TableCall>* recording = nullptr;
const GFXFunctionTable* software = nullptr;

void note(TableCall::Kind kind, uint32_t value) {
  TableCall call{kind};
  call.value = value;
  recording->push_back(call);
}

GFXFunctionTable recordingTable() {
  GFXFunctionTable table = *soft::softwareFunctionTable();
  software = soft::softwareFunctionTable();
  table.addVertexFull = [](GFXSurface* s, const Point3F* p, const float* uv, const float* colour,
                           uint32_t key) {
    TableCall call{TableCall::kVertex};
    call.xyq = *p;
    call.hasUv = uv != nullptr;
    if (uv) call.uv[0] = uv[0], call.uv[1] = uv[1];
    std::copy(colour, colour + 5, call.colour);
    call.value = key;
    recording->push_back(call);
    software->addVertexFull(s, p, uv, colour, key);
  };
  table.drawPoly = [](GFXSurface* s) {
    recording->push_back({TableCall::kPoly});
    software->drawPoly(s);
  };
  table.setTexture = [](GFXSurface* s, GFXBitmap* b) {
    TableCall call{TableCall::kTexture};
    call.bitmap = b;
    recording->push_back(call);
    software->setTexture(s, b);
  };
  table.setFillMode = [](GFXSurface* s, uint32_t v) {
    note(TableCall::kFill, v);
    software->setFillMode(s, v);
  };
  table.setTextureOption = [](GFXSurface* s, uint8_t v) {
    note(TableCall::kOption, v);
    software->setTextureOption(s, v);
  };
  table.setShadeSource = [](GFXSurface* s, uint32_t v) {
    note(TableCall::kShade, v);
    software->setShadeSource(s, v);
  };
  table.setFogSource = [](GFXSurface* s, uint32_t v) {
    note(TableCall::kFog, v);
    software->setFogSource(s, v);
  };
  table.setFillColorIndex = [](GFXSurface* s, uint8_t c, uint32_t id) {
    note(TableCall::kFillColour, c);
    software->setFillColorIndex(s, c, id);
  };
  return table;
}

void replay(GFXSurface* s, const std::vector<TableCall>& calls) {
  const GFXFunctionTable* t = soft::softwareFunctionTable();
  for (const TableCall& c : calls) switch (c.kind) {
      case TableCall::kVertex:
        t->addVertexFull(s, &c.xyq, c.hasUv ? c.uv : nullptr, c.colour, c.value);
        break;
      case TableCall::kPoly: t->drawPoly(s); break;
      case TableCall::kTexture: t->setTexture(s, c.bitmap); break;
      case TableCall::kFill: t->setFillMode(s, c.value); break;
      case TableCall::kOption: t->setTextureOption(s, uint8_t(c.value)); break;
      case TableCall::kShade: t->setShadeSource(s, c.value); break;
      case TableCall::kFog: t->setFogSource(s, c.value); break;
      case TableCall::kFillColour: t->setFillColorIndex(s, uint8_t(c.value), 0xFFFFFFFFu); break;
    }
}

void BM_RecordedTrianglesToTable(benchmark::State& state) {
  Scene scene;
  scene.place(30000, 30000, 300);
  for (int k = 0; k < 8; ++k) scene.frame();
  std::vector<TableCall> calls;
  GFXFunctionTable table = recordingTable();
  recording = &calls;
  scene.surface->functionTable = &table;
  scene.frame();
  scene.surface->functionTable = soft::softwareFunctionTable();
  recording = nullptr;
  size_t polygons = 0;
  for (const TableCall& c : calls) polygons += c.kind == TableCall::kPoly;
  for (auto _ : state) {
    scene.context->lock();
    scene.surface->clear(13);
    scene.surface->begin3D();
    replay(scene.surface.get(), calls);
    scene.surface->end3D();
    scene.context->unlock();
  }
  state.counters["polygons"] = double(polygons);
}
BENCHMARK(BM_RecordedTrianglesToTable)->Unit(benchmark::kMillisecond);

// The dynamic entries holding a composite (a name of several tiles).
std::vector<int> compositeEntries(const TerrainDatabase& database) {
  std::vector<int> out;
  for (int k = database.textureCount() + 1; k < kTextureTableSize; ++k) {
    const TerrainTextureEntry& e = database.textureEntry(k);
    if (e.useCount > 0 && e.name.find('/') == std::string::npos && !e.name.empty())
      out.push_back(k);
  }
  return out;
}

// One composite of 4 cells built afresh, timed alone, on a grid of its own.
double composeTime(const std::string& folder) {
  TerrainDatabase database;
  database.fileKind = kTrnFileHost;
  if (!database.loadTerrain((folder + "/bench.trn").c_str()) || database.gridCount() == 0) return 0;
  TerrainTextureGFX textures;
  textures.setDatabase(&database);
  textures.loadTextures(1);
  Grid& grid = *database.grid(0);
  std::vector<GridSquare> coarse(kCoarseBlockSquares), fine(kFineBlockSquares);
  grid.takeCoarseSquares(0, coarse.data(), nullptr);
  grid.takeFineSquares(0, fine.data());
  constexpr int kRepeats = 400;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kRepeats; ++k) {
    GridSquare& square = *grid.squareAt(5, k % 32, (k / 32) % 32);
    const uint16_t entry = textures.composeSquareTexture(square);
    textures.releaseTexture(entry);
    clearTextureRef(square, 1);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  grid.releaseFineSquares();
  grid.releaseCoarseSquares();
  return seconds / kRepeats;
}

// 150 m over the ground at 250 m/s, 25 frames a second, across the terrain.
void BM_LowFastPassCompositeShare(benchmark::State& state) {
  Scene scene;
  double worst = 0, share = 0;
  int builtInWorst = 0, mostBuilt = 0, totalBuilt = 0;
  double composeSeconds = 0;
  for (auto _ : state) {
    float x = 5000, y = 5000;
    scene.place(x, y, 150);
    for (int k = 0; k < 8; ++k) scene.frame();
    worst = 0, mostBuilt = 0, totalBuilt = 0;
    for (int frame = 0; frame < 600; ++frame) {
      x += 7.1f, y += 7.1f;
      scene.place(x, y, 150);
      const std::vector<int> before = compositeEntries(scene.database);
      const auto start = std::chrono::steady_clock::now();
      scene.frame();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const std::vector<int> after = compositeEntries(scene.database);
      int built = 0;
      for (int e : after) built += !std::binary_search(before.begin(), before.end(), e);
      totalBuilt += built;
      mostBuilt = std::max(mostBuilt, built);
      if (seconds > worst) worst = seconds, builtInWorst = built;
    }
    composeSeconds = composeTime(scene.folder);
    share = worst > 0 ? builtInWorst * composeSeconds / worst : 0;
  }
  state.counters["worst_frame_ms"] = worst * 1000;
  state.counters["composites_in_worst"] = builtInWorst;
  state.counters["compose_us"] = composeSeconds * 1e6;
  state.counters["share_of_worst"] = share;
  state.counters["most_in_a_frame"] = mostBuilt;
  state.counters["most_share_of_worst"] = worst > 0 ? mostBuilt * composeSeconds / worst : 0;
  state.counters["built_in_pass"] = totalBuilt;
}
BENCHMARK(BM_LowFastPassCompositeShare)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_RATIO("a terrain software frame against its triangles straight to the table",
                "BM_TerrainSoftwareFrame", "BM_RecordedTrianglesToTable");
