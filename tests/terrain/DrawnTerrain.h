#pragma once
// A small built terrain drawn by the real drawing kind: 2 x 2 grids of
// rolling land and sea with the fixture tiles and grid textures, loaded
// from a temporary folder, and a perspective camera placed by the renderer.

#include <memory>
#include <string>

#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/render/RenderContext.h"
#include "terrain/database/TerrainDatabase.h"
#include "tests/support/TempFolder.h"

namespace terraintest {

// The heights the small terrain is built from (world units).
int16_t rollingHeight(int32_t x, int32_t y);

// Builds the terrain files once into the folder.
void buildRollingTerrain(const std::string& folder);

class DrawnTerrain {
 public:
  // Draws on the surface (not owned) through a camera of its size.
  explicit DrawnTerrain(GFXSurface* surface);
  ~DrawnTerrain();

  // Looks from (x, y, z) pitched down by `pitch` radians, heading north.
  void place(int32_t x, int32_t y, int32_t z, float pitch);
  // One frame with the camera locked (or not): the triangles drawn.
  int32_t frame(bool locked = true);

  testsupport::TempFolder folder;
  std::unique_ptr<QZ::PerspectiveCamera> camera;
  QZ::LightSet lights;
  std::unique_ptr<QZ::RenderContext> context;
  TerrainDatabase database;
  GFXSurface* surface;
};

}  // namespace terraintest
