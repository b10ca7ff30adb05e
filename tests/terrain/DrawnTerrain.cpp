#include "tests/terrain/DrawnTerrain.h"

#include <cmath>

#include "terrain/builder/TerrainBuilder.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainTexture.h"
#include "tests/terrain/TileFixtures.h"

namespace terraintest {

int16_t rollingHeight(int32_t x, int32_t y) {
  // Sea in the south-west corner, hills rising to the north-east.
  const double h = 0.004 * (x + y) - 60 + 80 * std::sin(x / 3000.0) * std::cos(y / 4100.0) +
                   40 * std::sin(x / 350.0) * std::sin(y / 420.0);
  return int16_t(std::max(0.0, h));
}

void buildRollingTerrain(const std::string& folder) {
  using namespace terrain;
  const std::vector<std::string>& tiles = defaultTileNames();
  writeTiles(folder, tiles);
  const int samples = 2 * kBuilderCells + 1;
  std::vector<int16_t> heights(size_t(samples) * samples);
  for (int j = 0; j < samples; ++j)
    for (int i = 0; i < samples; ++i)
      heights[size_t(j) * samples + size_t(i)] = rollingHeight(i * 256, j * 256);
  std::vector<BuilderGrid> grids = gridsFromHeightField(heights, 2, 2);
  std::string why;
  buildTerrain(folder + "/rolling.trn", grids, tiles, why);
  makeGridTextures(grids, folder, tiles, true, why);
}

DrawnTerrain::DrawnTerrain(GFXSurface* s) : surface(s) {
  buildRollingTerrain(folder.path());
  const int w = surface->getWidth(), h = surface->getHeight();
  const float nearDistance = 1.0f, halfWidth = nearDistance * std::tan(0.5236f);
  camera = std::make_unique<QZ::PerspectiveCamera>(
      RectI(0, 0, w, h), RectF(-halfWidth, halfWidth * h / w, halfWidth, -halfWidth * h / w),
      nearDistance, 100000.0f);
  context = std::make_unique<QZ::RenderContext>(surface, camera.get(), &lights);
  database.fileKind = kTrnFileHost;
  terrainSetFogRange(5000.0f, 50000.0f);
  database.createRenderer(kRendererKindDrawing);
  TerrainView view;
  view.camera = camera.get();
  view.surface = surface;
  view.renderContext = context.get();
  database.renderer()->setView(view);
  database.setDetail(5);
  database.textureSetMode = 9;
  database.loadTerrain(folder.file("rolling.trn").c_str());
  database.textures()->loadTextures(1);
  database.setWarmUpPasses(6);
}

DrawnTerrain::~DrawnTerrain() {
  database.releaseAll();
  terrainSetRenderContext(nullptr);
}

void DrawnTerrain::place(int32_t x, int32_t y, int32_t z, float pitch) {
  database.renderer()->setCameraTransform(x, y, z, -pitch, 0.0f, 0.0f);
}

int32_t DrawnTerrain::frame(bool locked) {
  if (!locked) return database.update();
  context->lock();
  surface->begin3D();
  int32_t triangles = database.update();
  surface->end3D();
  context->unlock();
  return triangles;
}

}  // namespace terraintest
