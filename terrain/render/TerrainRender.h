#pragma once
// What the database and the grids ask of the renderer that draws the
// terrain: the camera's position and detail scale, sphere culling, the
// drawing brackets, and a grid renderer per streamed grid. The drawing
// kinds come with the terrain's drawing code; tests use fakes.

#include <cstdint>

#include "Core/code/Point.h"

class GridRender;
class TerrainTexture;

// The camera's visibility codes of a sphere.
inline constexpr uint32_t kSphereInside = 0;
inline constexpr uint32_t kSphereOutside = 128;  // wholly outside; other codes: crossing a plane

// What the scene's viewport lends the drawing: its current camera, its
// drawing surface and its render context (the drawing kind knows their types).
struct TerrainView {
  void* camera = nullptr;
  void* surface = nullptr;
  void* renderContext = nullptr;
};

class TerrainRender {
 public:
  virtual ~TerrainRender() = default;

  virtual void init() = 0;
  virtual void setView(const TerrainView& view) = 0;
  virtual GridRender* createGridRender() = 0;
  virtual void setClipping(int flag) = 0;
  virtual void beginDraw(int flag) = 0;
  virtual void endDraw(int flag) = 0;
  // The camera's world position, truncated to whole world units.
  virtual Point3I getCameraPosition() const = 0;
  virtual Point3F getViewPosition() const = 0;
  virtual void setCameraTransform(int32_t x, int32_t y, int32_t z, float angleX, float angleY,
                                  float angleZ) = 0;
  // The camera's visibility code of the sphere (kSphereOutside when the
  // camera is not inside a frame).
  virtual uint32_t testSphere(const Point3F& centre, float radius) = 0;
  // Pixels per unit of angle that the level of detail scales by.
  virtual float getDetailScale() const = 0;

  bool isSphereVisible(float x, float y, float z, float radius) {
    return testSphere(Point3F(x, y, z), radius) != kSphereOutside;
  }

  void setTextures(TerrainTexture* textures) { textures_ = textures; }
  TerrainTexture* textures() const { return textures_; }

 private:
  TerrainTexture* textures_ = nullptr;
};
