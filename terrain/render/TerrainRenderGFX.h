#pragma once
// The terrain's drawing kind on a drawing surface: the camera and surface
// lent by the scene's viewport, the colour ramp, and the grid renderers that
// transform each grid's visible vertices through the terrain's point array
// and draw its leaves as textured, fogged fans.

#include <memory>
#include <vector>

#include "terrain/render/ColourRamp.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainRender.h"

class GFXSurface;
namespace QZ {
class Camera;
}

class TerrainRenderGFX final : public TerrainRender {
 public:
  TerrainRenderGFX();
  ~TerrainRenderGFX() override;

  void init() override;
  void setView(const TerrainView& view) override;
  GridRender* createGridRender() override;
  void setClipping(int flag) override;
  void beginDraw(int flag) override;
  void endDraw(int flag) override;
  Point3I getCameraPosition() const override;
  Point3F getViewPosition() const override;
  void setCameraTransform(int32_t x, int32_t y, int32_t z, float angleX, float angleY,
                          float angleZ) override;
  uint32_t testSphere(const Point3F& centre, float radius) override;
  float getDetailScale() const override;

  GFXSurface* surface() const { return surface_; }
  QZ::Camera* camera() const { return camera_; }
  const RampColour& rampColour(int index) const { return ramp_[size_t(index)]; }

 private:
  GFXSurface* surface_ = nullptr;
  QZ::Camera* camera_ = nullptr;
  std::vector<RampColour> ramp_;
};

class GridRenderGFX final : public GridRender {
 public:
  explicit GridRenderGFX(TerrainRenderGFX& renderer) : GridRender(renderer), gfx_(renderer) {}

  void setNormals(const uint8_t* normals) override;
  void transformMarked() override;
  void drawFan(const FanRecord* records, int count) override;

 protected:
  void setVertex(int index, const Point3F& world, int rampIndex) override;

 private:
  struct Vertex {
    Point3F position;
    RampColour colour;
  };
  TerrainRenderGFX& gfx_;
  std::vector<Vertex> vertices_;
  std::vector<Point3F> scratch_;
};

// Makes the drawing kind (5) with its texture set.
bool makeTerrainDrawingKind(int32_t kind, std::unique_ptr<TerrainRender>& renderer,
                            std::unique_ptr<TerrainTexture>& textures);
