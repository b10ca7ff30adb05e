#include "terrain/sim/SimTerrain.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "Core/code/Matrix.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainTexture.h"

namespace {

constexpr int32_t kSimulationDetail = 5;
constexpr int kSimulationWarmUpPasses = 6;
constexpr int32_t kSimulationTextureMode = 9;
constexpr float kSimulationFogStart = 5000.0f, kSimulationFogEnd = 50000.0f;

// Towards zero; a position beyond 32 bits (or not a number) lies off every grid.
int32_t truncated(float value) {
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return int32_t(value);
}

}  // namespace

TerrainDatabase& terrainDatabase() {
  static TerrainDatabase database;
  return database;
}

bool simTerrainSetManager(ResourceManager& resources) {
  TerrainDatabase& database = terrainDatabase();
  database.fileKind = kTrnFileResources;
  database.resources = &resources;
  return true;
}

const char* simTerrainFileName(uint32_t theatre) {
  static constexpr const char* kNames[] = {"kauaui.trn", "sicily.trn", "tunis.trn", "kauaui.trn",
                                           "kauaui.trn"};
  return theatre < 5 ? kNames[theatre] : nullptr;
}

bool simTerrainSetup(uint32_t theatre, const SimTerrainView* view) {
  TerrainDatabase& database = terrainDatabase();
  terrainSetFogRange(kSimulationFogStart, kSimulationFogEnd);
  // The drawing kind needs the viewport's camera and surface; without them
  // the terrain is there for the queries.
  if (view && view->camera && view->surface) {
    database.createRenderer(kRendererKindDrawing);
    if (database.renderer()) database.renderer()->setView(*view);
  }
  database.setDetail(kSimulationDetail);
  database.textureSetMode = kSimulationTextureMode;
  const char* name = simTerrainFileName(theatre);
  if (!name || !database.loadTerrain(name)) return false;
  if (database.textures()) database.textures()->loadTextures(1);
  database.setWarmUpPasses(kSimulationWarmUpPasses);
  return database.gridCount() > 0;
}

int32_t simTerrainUpdate() { return terrainDatabase().update(); }

void simTerrainShutdown() {}

int32_t groundClassOfLetter(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'c': return kGroundC;
    case 'r': return kGroundRock;
    case 's': return kGroundSand;
    case 'w': return kGroundWater;
    case 'v': return kGroundVegetation;
    default: return kGroundUnknown;
  }
}

float simTerrainGetHeight(const Point3F& p) {
  float height = terrainDatabase().heightAt(truncated(p.x), truncated(p.y));
  return height == kNoGroundHeight ? 0.0f : height;
}

void simTerrainGetNormal(const Point3F& p, Point3F& out) {
  out = terrainDatabase().normalAt(truncated(p.x), truncated(p.y));
}

int32_t simTerrainGetType(const Point3F& p) {
  return groundClassOfLetter(terrainDatabase().groundClassLetter(truncated(p.x), truncated(p.y)));
}

void simTerrainGetGroundAngles(Point3F& position, EulerF& angles) {
  position.z = simTerrainGetHeight(position);
  Point3F n;
  simTerrainGetNormal(position, n);
  if (n.z == 0.0f) n.set(0.0f, 0.0f, 1.0f);  // off the terrain, or a vertical face: level
  EulerF tilt(std::atan2(-n.y, n.z), std::atan2(n.x, n.z), 0.0f);
  TMat3F heading, slope, both;
  heading.identity();
  EulerF(0.0f, 0.0f, angles.z).makeMatrix(heading);
  heading.flags |= TMat3F::HasRotation;
  slope.identity();
  tilt.makeMatrix(slope);
  slope.flags |= TMat3F::HasRotation;
  mulMatrix(heading, slope, both);
  both.getAngles(angles);
}

RectF simTerrainGetBounds() {
  RectI bounds = terrainDatabase().getBounds();
  // getBounds gives (min x, max y, max x, min y).
  return RectF(float(bounds.x0), float(bounds.y1), float(bounds.x1), float(bounds.y0));
}
