#pragma once
// The 5,000-triangle scene the drawing-table benchmarks share: screen
// triangles at 800 x 600 (clockwise, q from 0.1 to 1) with texture
// coordinates, and the 64 x 64 texture they are drawn with.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXBitmap.h"

namespace bench {

inline constexpr int32_t kSceneWidth = 800, kSceneHeight = 600, kSceneTriangles = 5000;

struct SceneVertex {
  Point3F at;
  float uv[2];
};

// Three vertices a triangle, from the seed and rules of SceneBench.cpp.
std::vector<SceneVertex> sceneTriangles();
std::unique_ptr<GFXBitmap> sceneTexture();

}  // namespace bench
