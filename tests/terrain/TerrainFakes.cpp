#include "tests/terrain/TerrainFakes.h"

namespace terraintest {

uint32_t FakeDrawing::now = 1000;

namespace {
FakeCamera* activeCamera = nullptr;

bool makeFakes(int32_t kind, std::unique_ptr<TerrainRender>& renderer,
               std::unique_ptr<TerrainTexture>& textures) {
  if (kind != kRendererKindDrawing || !activeCamera) return false;
  renderer = std::make_unique<FakeRender>(*activeCamera);
  textures = std::make_unique<FakeTextures>();
  return true;
}

uint32_t fakeTick() { return FakeDrawing::now; }
}  // namespace

FakeDrawing::FakeDrawing() {
  activeCamera = &camera;
  TerrainDatabase::setRendererFactory(makeFakes);
  plat::setTickSource(fakeTick);
}

FakeDrawing::~FakeDrawing() {
  TerrainDatabase::setRendererFactory(nullptr);
  plat::setTickSource(nullptr);
  activeCamera = nullptr;
}

terrain::GridData makeGrid(const std::function<int16_t(int, int)>& f,
                           const std::function<uint32_t(int, int)>& g) {
  terrain::GridData grid = terrain::makeFlatGrid(7);
  for (int j = 0; j <= 128; ++j)
    for (int i = 0; i <= 128; ++i) grid.heights[size_t(j) * 129 + size_t(i)] = f(i, j);
  if (g) {
    grid.tableLevels[0] = 1;
    grid.tables[0].resize(64 * 64);
    for (int cj = 0; cj < 64; ++cj)
      for (int ci = 0; ci < 64; ++ci) grid.tables[0][size_t(cj) * 64 + size_t(ci)] = g(ci, cj);
  }
  return grid;
}

void fillDatabase(TerrainDatabase& database, int columns, int rows, int32_t x0, int32_t y0,
                  const std::function<int16_t(int32_t, int32_t)>& f) {
  const int32_t side = database.gridSide(), cell = database.cellSize();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int32_t gx = x0 + c * side, gy = y0 + r * side;
      auto grid = std::make_unique<Grid>(gx, gy, &database);
      grid->setName("g" + std::to_string(c) + "_" + std::to_string(r) + ".trg");
      grid->setData(makeGrid([&](int i, int j) { return f(gx + i * cell, gy + j * cell); }));
      database.addGrid(std::move(grid));
    }
}

}  // namespace terraintest
