// Observer mode through the flight's camera: the camera views the observer's
// entity while the mode is on and lets it go when the mode stops.

#include <gtest/gtest.h>

#include "app/rooms/SimObserver.h"
#include "app/rooms/SimObserverCamera.h"
#include "tests/simview/CameraFixture.h"

namespace {

struct ObserverCamera : cameratest::Camera {};

TEST_F(ObserverCamera, ViewsTheObserverWhileOnAndLetsItGoWhenStopped) {
  makeCamera();
  installObserverCamera();
  gameGlobals().setEntityWorld(&world);
  startObserverMode();
  Entity* observer = observerEntity();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(camera->getViewed(), observer);
  EXPECT_EQ(camera->getTarget(), nullptr);
  stopObserverMode();
  EXPECT_NE(camera->getViewed(), observer) << "the camera still holds the deleted observer";
  observerView() = ObserverView{};
  gameGlobals().setEntityWorld(nullptr);
}

}  // namespace
