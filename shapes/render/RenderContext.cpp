#include "shapes/render/RenderContext.h"

#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/points/PointArray.h"

namespace QZ {

namespace {
using gfxmode::kFogConstant;
}

RenderContext::RenderContext(GFXSurface* surface, Camera* camera, LightSet* lights)
    : surface_(surface),
      camera_(camera),
      lights_(lights),
      ownPoints_(std::make_unique<PointArray>(surface, camera)) {
  points_ = ownPoints_.get();
  installFaceRenderers();
}

RenderContext::~RenderContext() = default;

void RenderContext::setPointArray(PointArray* points) {
  ownPoints_.reset();
  points_ = points;
}

void RenderContext::lock(uint32_t flag) {
  if (points_) {
    points_->setSurface(surface_);
    points_->setCamera(camera_);
  }
  if (surface_) {
    if (surface_->lockCount++ == 0) surface_->lockSurface(flag == 1);
  }
  if (camera_) camera_->lock();
  if (lights_) lights_->beginPass();
  locked_ = true;
}

void RenderContext::unlock() {
  if (lights_) lights_->endPass();
  if (camera_) camera_->unlock();
  if (surface_ && surface_->lockCount > 0) {
    if (--surface_->lockCount == 0) surface_->unlockSurface();
  }
  locked_ = false;
}

void RenderContext::beginFaceBatch(const CelAnimMesh::PackedVertex* packed, int32_t firstPoint,
                                   const Point3F& scale, const Point3F& origin,
                                   const CelAnimMesh::Face* faces,
                                   const FaceDrawSettings* instance) {
  batch_.frameScale = scale;
  batch_.frameOrigin = origin;
  batch_.surface = surface_;
  batch_.points = points_;
  batch_.lights = lights_;
  batch_.instance = instance;
  batch_.firstPoint = firstPoint;
  batch_.packedVertices = packed;
  batch_.faces = faces;
  batch_.material = nullptr;
  GFXFunctionTable* table = surface_->getFunctionTable();
  batch_.savedFogSource = table->getFogSource(surface_);
  batch_.savedFogLevel = table->getFogLevel(surface_);
  batch_.fogChanged = false;
  batch_.mayKeepState = (surface_->getKind() & 1) != 0;
}

void RenderContext::endFaceBatch() {
  if (!batch_.fogChanged) return;
  GFXFunctionTable* table = surface_->getFunctionTable();
  table->setFogSource(surface_, batch_.savedFogSource);
  if (batch_.savedFogSource == kFogConstant) table->setFogLevel(surface_, batch_.savedFogLevel);
  batch_.fogChanged = false;
}

}  // namespace QZ
