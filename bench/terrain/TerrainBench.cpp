// The ground height under a point against a bilinear look-up in one flat
// array of the same heights, and one frame's streaming, level of detail and
// neighbour rules against a plain top-down recomputation of the same split
// rule without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainTexture.h"

namespace {

constexpr int32_t kSide = 32768;

int16_t relief(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x / 256) * 73856093u ^ uint32_t(y / 256) * 19349663u;
  return int16_t(((h >> 8) % 300) + (x / 97 + y / 131) % 900);
}

void fill(TerrainDatabase& database, int n) {
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      auto grid = std::make_unique<Grid>(c * kSide, r * kSide, &database);
      GridData data = terrain::makeFlatGrid(7);
      for (int j = 0; j <= 128; ++j)
        for (int i = 0; i <= 128; ++i)
          data.heights[size_t(j) * 129 + size_t(i)] =
              relief(c * kSide + i * 256, r * kSide + j * 256);
      grid->setData(std::move(data));
      database.addGrid(std::move(grid));
    }
}

// The same 4096 points over 4 x 4 grids for both look-ups.
std::vector<std::pair<int32_t, int32_t>> queryPoints() {
  std::mt19937 random(1);
  std::vector<std::pair<int32_t, int32_t>> points(4096);
  for (auto& p : points) p = {int32_t(random() % (4 * kSide)), int32_t(random() % (4 * kSide))};
  return points;
}

void BM_TerrainHeight(benchmark::State& state) {
  TerrainDatabase database;
  fill(database, 4);
  const auto points = queryPoints();
  size_t k = 0;
  for (auto _ : state) {
    auto [x, y] = points[k++ & 4095];
    benchmark::DoNotOptimize(database.heightAt(x, y));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerrainHeight);

void BM_FlatArrayBilinearHeight(benchmark::State& state) {
  const int samples = 4 * 128 + 1;
  std::vector<int16_t> heights(size_t(samples) * samples);
  for (int j = 0; j < samples; ++j)
    for (int i = 0; i < samples; ++i)
      heights[size_t(j) * samples + size_t(i)] = relief(i * 256, j * 256);
  const auto points = queryPoints();
  size_t k = 0;
  for (auto _ : state) {
    auto [x, y] = points[k++ & 4095];
    float u = x / 256.0f, v = y / 256.0f;
    int i = int(u), j = int(v);
    float fx = u - i, fy = v - j;
    const int16_t* row = &heights[size_t(j) * samples + size_t(i)];
    float h = (row[0] * (1 - fx) + row[1] * fx) * (1 - fy) +
              (row[samples] * (1 - fx) + row[samples + 1] * fx) * fy;
    benchmark::DoNotOptimize(h);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlatArrayBilinearHeight);

// ---- One frame of level of detail ----

Point3I benchCamera{0, 0, 300};

class NullGridRender final : public GridRender {
 public:
  using GridRender::GridRender;
  void setNormals(const uint8_t*) override {}
  void transformMarked() override {}
  void drawFan(const FanRecord*, int) override {}

 protected:
  void setVertex(int, const Point3F&, int) override {}
};

class NullRender final : public TerrainRender {
 public:
  void init() override {}
  void setView(const TerrainView&) override {}
  GridRender* createGridRender() override { return new NullGridRender(*this); }
  void setClipping(int) override {}
  void beginDraw(int) override {}
  void endDraw(int) override {}
  Point3I getCameraPosition() const override { return benchCamera; }
  Point3F getViewPosition() const override { return Point3F(0, 0, 0); }
  void setCameraTransform(int32_t, int32_t, int32_t, float, float, float) override {}
  uint32_t testSphere(const Point3F&, float) override { return kSphereOutside; }  // no drawing
  float getDetailScale() const override { return 640.0f; }
};

class NullTextures final : public TerrainTexture {
 public:
  void setDatabase(TerrainDatabase*) override {}
  bool loadTextures(int) override { return true; }
  FanRecord* selectSquareTexture(const GridSquare&) override { return records_; }
  uint16_t loadGridTexture(const std::string&) override { return 0; }
  bool isDynamic(uint16_t) const override { return false; }
  void releaseTexture(uint16_t) override {}

 private:
  FanRecord records_[kFanPoints];
};

bool makeNull(int32_t, std::unique_ptr<TerrainRender>& renderer,
              std::unique_ptr<TerrainTexture>& textures) {
  renderer = std::make_unique<NullRender>();
  textures = std::make_unique<NullTextures>();
  return true;
}

// 150 m/s at 60 frames a second, 300 m up, across the middle of 10 x 10 grids.
constexpr int32_t kStepPerFrame = 150 / 60 + 1;

// 10 x 10 grids with the camera 300 m up near the middle, after the
// passes that bring the level of detail to rest.
std::unique_ptr<TerrainDatabase> streamedTerrain() {
  TerrainDatabase::setRendererFactory(makeNull);
  auto database = std::make_unique<TerrainDatabase>();
  database->createRenderer(kRendererKindDrawing);
  fill(*database, 10);
  database->setDetail(5);
  benchCamera = {5 * kSide - 50000, 5 * kSide + 1000, 300};
  for (int k = 0; k < 20; ++k) database->update();
  return database;
}

void BM_TerrainFrame(benchmark::State& state) {
  auto database = streamedTerrain();
  for (auto _ : state) {
    benchCamera.x += kStepPerFrame;
    benchmark::DoNotOptimize(database->update());
  }
  database.reset();
  TerrainDatabase::setRendererFactory(nullptr);
}
BENCHMARK(BM_TerrainFrame);

// The same split rule recomputed from every root each frame, with no
// streaming state, merging or neighbour rules: the leaves it would draw.
int refineTopDown(const Grid& grid, const GridSquare& square, const Point3I& camera) {
  if (!grid.hasChildren(square)) return 1;
  int64_t threshold = grid.splitThreshold(square, camera, 640.0);
  uint32_t largest = 0;
  for (int k = 0; k < 4; ++k) largest = std::max(largest, grid.childOf(square, k)->error());
  if (int64_t(largest) < threshold) return 1;
  int leaves = 0;
  for (int k = 0; k < 4; ++k) leaves += refineTopDown(grid, *grid.childOf(square, k), camera);
  return leaves;
}

void BM_TopDownRecomputation(benchmark::State& state) {
  auto database = streamedTerrain();  // the same blocks held
  for (auto _ : state) {
    benchCamera.x += kStepPerFrame;
    int leaves = 0;
    for (int k = 0; k < database->gridCount(); ++k) {
      const Grid& grid = *database->grid(k);
      if (grid.hasCoarse()) leaves += refineTopDown(grid, *grid.root(), benchCamera);
    }
    benchmark::DoNotOptimize(leaves);
  }
  database.reset();
  TerrainDatabase::setRendererFactory(nullptr);
}
BENCHMARK(BM_TopDownRecomputation);

}  // namespace

BENCHMARK_RATIO("the ground height against a flat bilinear look-up", "BM_TerrainHeight",
                "BM_FlatArrayBilinearHeight");
BENCHMARK_RATIO("a terrain frame against a plain top-down recomputation", "BM_TerrainFrame",
                "BM_TopDownRecomputation");
