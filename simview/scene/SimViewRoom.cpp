#include "simview/scene/SimViewRoom.h"

#include "services/display/syDisplay.h"
#include "simview/objects/TDCockpitObject.h"
#include "simview/objects/TDLineObject.h"
#include "simview/objects/TDPlaneObject.h"
#include "simview/objects/TDProjectileObject.h"
#include "simview/objects/TDRectObject.h"
#include "simview/objects/TDShapeObject.h"
#include "simview/objects/WorldDisplayObjects.h"
#include "simview/scene/SimViewHolder.h"
#include "simview/scene/SimViewport.h"
#include "world/simroom/SimViewHooks.h"
#include "world/sky/SkyLighting.h"

namespace {

constexpr float kNearDistance = 0.06f;

void createViewport(float fieldOfView) {
  // The shared effect shapes come back with the flight's first aircraft.
  TDPlaneObject::releaseEffectShapes();
  SimViewport* viewport =
      SimViewport::create(syGetGfxSurface(), nullptr, fieldOfView, kNearDistance, true);
  if (!viewport) return;
  if (!simViewHolder().attach(viewport)) {
    delete viewport;
    return;
  }
  SimViewport::setCurrent(viewport);
  viewport->resize(syGetScreenWidth(), syGetScreenHeight());
  SkyLighting::setLightSink(SimViewport::takeSkyLight);
}

void renderViewport(float dt, bool paused) { simViewHolder().render(dt, paused); }

void resizeViewport() {
  SimViewport* viewport = simViewHolder().viewport();
  if (!viewport) return;
  if (GFXSurface* surface = syGetGfxSurface()) viewport->setSurface(surface);
  viewport->resize(syGetScreenWidth(), syGetScreenHeight());
}

void destroyViewport() {
  SkyLighting::setLightSink(nullptr);
  simViewHolder().deleteViewports();
  TDShapeObject::clearRenderList();
  TDPlaneObject::releaseEffectShapes();
}

bool viewPlace(Point3F& position, EulerF& angles, Point3F& velocity) {
  SimViewport* viewport = simViewHolder().viewport();
  if (!viewport) return false;
  position = viewport->getViewPosition();
  angles = viewport->getViewAngles();
  velocity = viewport->getViewVelocity();
  return true;
}

void createCameraController() {
  if (SimViewport* viewport = simViewHolder().viewport()) viewport->createCameraController();
}

void redrawCockpit() {
  if (TDCockpitObject* cockpit = TDCockpitObject::current()) cockpit->invalidate();
}

}  // namespace

void installSimViewHooks() {
  SimViewHooks& hooks = simViewHooks();
  hooks.createViewport = createViewport;
  hooks.renderViewport = renderViewport;
  hooks.resizeViewport = resizeViewport;
  hooks.destroyViewport = destroyViewport;
  hooks.viewPlace = viewPlace;
  hooks.createCameraController = createCameraController;
  hooks.redrawCockpit = redrawCockpit;
}

void freeDisplayPools() {
  TDPlaneObject::releaseEffectShapes();
  TDShapeObject::shutdown();  // the holes, then the shape objects' pool
  TDArtifactObject::freePool();
  TDPlaneObject::freePool();
  TDCockpitObject::freePool();
  TDLineObject::freePool();
  TDRectObject::freePool();
  TDPlanePartObject::freePool();
  TDProjectileObject::freePool();
  TDCycleObject::freePool();
  freeWorldDisplayPools();
}
