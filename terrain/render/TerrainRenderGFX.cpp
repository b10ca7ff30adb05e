#include "terrain/render/TerrainRenderGFX.h"

#include <cmath>

#include "Core/code/Euler.h"
#include "Core/code/Matrix.h"
#include "Core/code/UTRandom.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/points/PointArray.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/textures/TerrainTextureGFX.h"

namespace {

using gfxmode::kFillTextured;
using gfxmode::kFogNone;

}  // namespace

TerrainRenderGFX::TerrainRenderGFX() = default;
TerrainRenderGFX::~TerrainRenderGFX() = default;

void TerrainRenderGFX::init() {
  ramp_.assign(kRampEntries, RampColour{});
  UTRandom random;
  buildColourRamp(random, ramp_.data());
}

void TerrainRenderGFX::setView(const TerrainView& view) {
  camera_ = static_cast<QZ::Camera*>(view.camera);
  surface_ = static_cast<GFXSurface*>(view.surface);
  if (auto* textures = dynamic_cast<TerrainTextureGFX*>(this->textures()))
    textures->setSurface(surface_);
  terrainSetRenderContext(static_cast<QZ::RenderContext*>(view.renderContext));
  terrainSetHardwareShading(surface_ && (surface_->getKind() & 1) != 0);
}

GridRender* TerrainRenderGFX::createGridRender() { return new GridRenderGFX(*this); }

// A grid that crosses a plane of the view is clipped on every plane; one
// wholly inside is drawn as it is. The surface's own 2-D clip flag is not
// the terrain's to change.
void TerrainRenderGFX::setClipping(int flag) {
  terrainPointArray().setClipMask(flag ? QZ::visibility::kCameraPlanes : 0);
}

void TerrainRenderGFX::beginDraw(int) {
  if (!surface_) return;
  surface_->getFunctionTable()->setFillColorIndex(surface_, TerrainTextureGFX::kUntexturedColour,
                                                  0xFFFFFFFFu);
  surface_->setFillMode(kFillTextured);
  surface_->getFunctionTable()->setTextureOption(surface_, 1);
  surface_->setAlphaSource(gfxmode::kAlphaOpaque);
  terrainSetFog(true);
}

void TerrainRenderGFX::endDraw(int) {
  if (surface_) surface_->setFogSource(kFogNone);
}

Point3I TerrainRenderGFX::getCameraPosition() const {
  if (!camera_) return Point3I{0, 0, 0};
  const Point3F& p = camera_->cameraMatrix().translation;
  return Point3I{int32_t(p.x), int32_t(p.y), int32_t(p.z)};
}

Point3F TerrainRenderGFX::getViewPosition() const {
  return camera_ ? camera_->viewMatrix().translation : Point3F(0, 0, 0);
}

void TerrainRenderGFX::setCameraTransform(int32_t x, int32_t y, int32_t z, float angleX,
                                          float angleY, float angleZ) {
  if (!camera_) return;
  TMat3F placement;
  placement.identity();
  EulerF(angleX, angleY, angleZ).makeMatrix(placement);
  placement.translation = Point3F(float(x), float(y), float(z));
  placement.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  placement.inverse();
  camera_->setTransform(placement);
}

uint32_t TerrainRenderGFX::testSphere(const Point3F& centre, float radius) {
  // Outside a frame the camera has no view volume: nothing is seen.
  if (!camera_ || !camera_->isLocked()) return kSphereOutside;
  return camera_->testSphere(centre, radius);
}

float TerrainRenderGFX::getDetailScale() const {
  if (!surface_) return 0.0f;
  return float(surface_->getWidth() + surface_->getHeight()) * 0.5f * 0.96f;
}

bool makeTerrainDrawingKind(int32_t kind, std::unique_ptr<TerrainRender>& renderer,
                            std::unique_ptr<TerrainTexture>& textures) {
  if (kind != kRendererKindDrawing) return false;
  renderer = std::make_unique<TerrainRenderGFX>();
  textures = std::make_unique<TerrainTextureGFX>();
  return true;
}
