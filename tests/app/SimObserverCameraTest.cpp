// Observer mode through the flight's camera: the camera views the observer's
// entity while the mode is on and lets it go when the mode stops.

#include <gtest/gtest.h>

#include "app/rooms/SimObserver.h"
#include "records/Pilot.h"
#include "services/input/EventHandlers.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"
#include "tests/simview/CameraFixture.h"

namespace {

struct ObserverCamera : cameratest::Camera {};

TEST_F(ObserverCamera, ViewsTheObserverWhileOnAndLetsItGoWhenStopped) {
  makeCamera();
  gameGlobals().setEntityWorld(&world);
  startObserverMode();
  Entity* observer = observerEntity();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(camera->getViewed(), observer);
  EXPECT_EQ(camera->getTarget(), nullptr);
  stopObserverMode();
  EXPECT_NE(camera->getViewed(), observer) << "the camera still holds the deleted observer";
  gameGlobals().setEntityWorld(nullptr);
}

// Becoming an observer marks the local pilot's record, and the camera takes the observer's
// heading and pitch at the start and after every turn by the mouse.
TEST_F(ObserverCamera, TakesTheObserversHeadingAndPitchAndMarksThePilot) {
  makeCamera();
  gameGlobals().setEntityWorld(&world);
  KVShell::Pilot local("Observer");
  local.flagWord() = 0x1;
  gameGlobals().setLocalPilot(&local);
  becomeObserver();
  ASSERT_TRUE(isObserving());
  EXPECT_EQ(local.flagWord(), 0x1u | KVShell::kPilotObserving);
  EXPECT_FLOAT_EQ(camera->state().heading, observerHeading());
  EXPECT_FLOAT_EQ(camera->state().pitch, 0.0f);
  // The mouse fully right (heading) and then, the left button held, fully forward (pitch).
  auto post = [](uint32_t code, float value) {
    InputEvent e;
    e.code = code;
    e.value = value;
    evEnableDispatch();
    evPostEvent(e);
    evDispatchEvents();
  };
  const float heading = observerHeading();
  post(io::kMouseMoveX, 1.0f);
  observerModeTick(0.1f);
  EXPECT_NE(observerHeading(), heading);
  EXPECT_FLOAT_EQ(camera->state().heading, observerHeading());
  post(io::kMouseDown, 1.0f);  // the left button
  post(io::kMouseMoveY, 0.0f);
  observerModeTick(0.1f);
  EXPECT_NE(observerPitch(), 0.0f);
  EXPECT_FLOAT_EQ(camera->state().pitch, observerPitch());
  stopObserverMode();
  gameGlobals().setLocalPilot(nullptr);
  gameGlobals().setEntityWorld(nullptr);
}

// A single-player flight offers the become-observer page too: there, with no
// network game entered, the camera follows the observer all the same, and the
// flight's steps move it (the flight runner checks the step is there).
TEST_F(ObserverCamera, InASinglePlayerFlightTheCameraFollowsTheObserverToo) {
  ASSERT_TRUE(isSinglePlayer());
  makeCamera();
  gameGlobals().setEntityWorld(&world);
  becomeObserver();
  ASSERT_TRUE(isObserving());
  Entity* observer = observerEntity();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(camera->getViewed(), observer);
  EXPECT_FLOAT_EQ(camera->state().heading, observerHeading());
  stopObserverMode();
  EXPECT_NE(camera->getViewed(), observer);
  gameGlobals().setEntityWorld(nullptr);
}

}  // namespace
