#include "app/rooms/SimObserverCamera.h"

#include "aircraft/entity/Aircraft.h"
#include "simview/camera/CameraController.h"
#include "simview/camera/ViewActions.h"

void observerCameraAttach(Entity* observer) {
  CameraController* camera = CameraController::current();
  if (!camera || !observer) return;
  camera->setTarget(observer);
  camera->setTargetEntity(nullptr);
  CameraController::sendViewCommand(view::kObserverExternal);
}

void observerCameraRelease(Entity* observer) {
  CameraController* camera = CameraController::current();
  if (!camera || camera->getViewed() != observer) return;
  camera->setTarget(aircraft::Aircraft::getPlayerAircraft());
}

void observerCameraLook(float heading, float pitch) {
  if (CameraController* camera = CameraController::current()) camera->setLook(heading, pitch);
}

void observerCockpitView() { CameraController::sendViewCommand(view::kPlainFrontLook); }
