/*
 * Generates the shared scene from a fixed seed, so repeated calls give equal triangles and texels.
 * The order of the random draws is part of the scene: moving one changes every later vertex.
 */
#include "bench/raster/SceneTriangles.h"

#include <algorithm>
#include <random>
#include <utility>

namespace bench {

std::vector<SceneVertex> sceneTriangles() {
  std::mt19937 rng(1940);
  std::uniform_real_distribution<float> cx(20.0f, kSceneWidth - 20.0f),
      cy(20.0f, kSceneHeight - 20.0f);
  std::uniform_real_distribution<float> size(8.0f, 36.0f), q(0.1f, 1.0f), unit(0.0f, 1.0f);
  std::vector<SceneVertex> vertices;
  while (int32_t(vertices.size()) < kSceneTriangles * 3) {
    const float x = cx(rng), y = cy(rng), s = size(rng);
    SceneVertex v[3];
    for (auto& p : v) {
      p.at.x = std::clamp(x + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kSceneWidth));
      p.at.y = std::clamp(y + (unit(rng) - 0.5f) * 2 * s, 0.0f, float(kSceneHeight));
      p.at.z = q(rng);
      p.uv[0] = unit(rng);
      p.uv[1] = unit(rng);
    }
    const double area = (double(v[2].at.x) - v[1].at.x) * (double(v[0].at.y) - v[1].at.y) -
                        (double(v[2].at.y) - v[1].at.y) * (double(v[0].at.x) - v[1].at.x);
    // Clamping to the screen can flatten a triangle; it is dropped and another drawn until 15,000
    // vertices exist.
    if (area == 0.0) continue;
    // Gives one winding: (0,0), (10,0), (10,10) has area 100 and stays, while its mirror order is
    // swapped.
    if (area < 0) std::swap(v[1], v[2]);
    vertices.insert(vertices.end(), v, v + 3);
  }
  return vertices;
}

std::unique_ptr<GFXBitmap> sceneTexture() {
  constexpr int32_t kTexture = 64;
  std::unique_ptr<GFXBitmap> texture(GFXBitmap::create(kTexture, kTexture, 8));
  // Keeps the low byte: i = 65 gives 455 ^ 1 = 454, stored as 198.
  for (int32_t i = 0; i < kTexture * kTexture; ++i)
    texture->row(i / kTexture)[i % kTexture] = uint8_t((i * 7) ^ (i >> 6));
  return texture;
}

}  // namespace bench
