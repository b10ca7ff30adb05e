#pragma once
// QZ::RenderContext: what one 3-D pass draws with: the surface, the camera, the light set and a
// point array. Locked at the start of the pass (surface locked, camera and lights ready) and
// unlocked at its end. Meshes publish their frame in a face batch and draw its faces through
// the materials' face renderers.

#include <cstdint>
#include <memory>

#include "shapes/render/FaceBatch.h"

class GFXSurface;

namespace QZ {

class Camera;
class LightSet;
class PointArray;

class RenderContext {
 public:
  RenderContext(GFXSurface* surface, Camera* camera, LightSet* lights);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Uses an array of the caller's (not owned) instead of the context's own.
  void setPointArray(PointArray* points);

  // flag 1: the surface is locked for the whole picture (lockSurface(true)).
  void lock(uint32_t flag = 0);
  void unlock();
  bool isLocked() const { return locked_; }

  GFXSurface* surface() const { return surface_; }
  Camera* camera() const { return camera_; }
  LightSet* lights() const { return lights_; }
  PointArray* points() const { return points_; }

  // Publishes the frame's vertices for the renderers and saves the fog state they may change.
  void beginFaceBatch(const CelAnimMesh::PackedVertex* packed, int32_t firstPoint,
                      const Point3F& scale, const Point3F& origin, const CelAnimMesh::Face* faces,
                      const FaceDrawSettings* instance);
  // Puts back the fog a translucent face changed.
  void endFaceBatch();
  FaceBatch& faceBatch() { return batch_; }

 private:
  GFXSurface* surface_;
  Camera* camera_;
  LightSet* lights_;
  PointArray* points_ = nullptr;
  std::unique_ptr<PointArray> ownPoints_;
  bool locked_ = false;
  FaceBatch batch_;
};

}  // namespace QZ
