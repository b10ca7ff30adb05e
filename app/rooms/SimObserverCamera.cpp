#include "app/rooms/SimObserverCamera.h"

#include "aircraft/entity/Aircraft.h"
#include "app/rooms/SimObserver.h"
#include "simview/camera/CameraController.h"
#include "simview/camera/ViewActions.h"

namespace {

void attach(Entity* observer) {
  CameraController* camera = CameraController::current();
  if (!camera || !observer) return;
  camera->setTarget(observer);
  camera->setTargetEntity(nullptr);
  CameraController::sendViewCommand(view::kObserverExternal);
}

// The camera goes back to the player's aircraft when it still views the observer.
void release(Entity* observer) {
  CameraController* camera = CameraController::current();
  if (!camera || camera->getViewed() != observer) return;
  camera->setTarget(aircraft::Aircraft::getPlayerAircraft());
}

void setAngles(float heading, float pitch) {
  if (CameraController* camera = CameraController::current()) camera->setLook(heading, pitch);
}

void cockpitSwap() { CameraController::sendViewCommand(view::kPlainFrontLook); }

}  // namespace

void installObserverCamera() {
  ObserverView& hooks = observerView();
  hooks.attach = attach;
  hooks.release = release;
  hooks.setAngles = setAngles;
  hooks.cockpitSwap = cockpitSwap;
}
