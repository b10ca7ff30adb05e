// The view actions: who may give them, and what each does to the mode, the
// look, the entities and the flags.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "Core/code/Matrix.h"
#include "services/display/syDisplay.h"
#include "services/input/InputCodes.h"
#include "services/input/RemapContexts.h"
#include "services/view/ViewState.h"
#include "simview/camera/CameraController.h"
#include "simview/camera/CameraLimits.h"
#include "simview/camera/ViewActions.h"
#include "simview/scene/SimViewport.h"
#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/ObjectClass.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimUnits.h"
#include "world/maths/SimVectors.h"

namespace {

using view::kFlyByRangeFeet, view::kOrbitElevation, view::kSlewHeading, view::kSlewPitch,
    view::kTrackHeadingLimit;

struct CockpitLook {
  float heading, pitch;  // degrees
  uint32_t viewId;
};

// The looks of the actions act::kCockpitMode to act::kLookStraightUp, in order.
constexpr CockpitLook kLooks[] = {
    {0, 0, 1},     {270, 0, 4},   {315, 0, 7},   {225, 0, 9},   {90, 0, 5},
    {45, 0, 8},    {135, 0, 10},  {180, 0, 6},   {0, 16, 0},    {0, -11, 2},
    {0, 0, 3},     {0, 45, 11},   {45, 45, 12},  {90, 45, 13},  {135, 45, 14},
    {180, 45, 15}, {225, 45, 16}, {270, 45, 17}, {315, 45, 18}, {0, 90, 19},
};
static_assert(std::size(kLooks) == view::kLookStraightUp - view::kCockpitFront + 1);

constexpr float kChaseHeading = -2.5f, kChasePitch = -5.0f;
constexpr float kFlyByHeadingLead = 5.0f, kFlyByPitchLead = 1.0f;
constexpr float kFreeLookRate = 0.15f;  // degrees per millisecond
constexpr float kFreeLookPitchLimit = 85.0f;
constexpr float kOrbitStartDistance = 300.0f;  // metres
constexpr float kLandmarkViewHeight = 500.0f;  // metres
// A command that sends another (a toggle back, Target Mode's end) never
// chains further than this.
constexpr int kMaxRedispatch = 4;

}  // namespace

bool CameraController::gateAllows(uint32_t action) const {
  const PlayerAircraftView p = subjects_->player();
  const bool flying = p.aircraft && !p.destroyed && !p.bailedOut;
  const bool followable = p.aircraft && (!p.destroyed || !p.downState);
  const bool observer = isObserverModeOn();
  if (action <= view::kHatCentredLook) return flying || observer;
  if (action <= view::kLastIgnored) return false;
  if (action == view::kTracking) return flying;
  if (action == view::kDelayedChase) return followable;
  if (action <= view::kObserverExternal) return followable || observer;
  if (action <= view::kEndGlance) return followable;
  if (action <= view::kUnusedHomeKey) return flying;
  return true;  // orbit and the next landmark
}

void CameraController::dispatch(uint32_t action, float value, uint32_t flags) {
  if (gateAllows(action)) run(action, value, flags);
}

void CameraController::redispatch(uint32_t action) {
  if (redispatchDepth_ >= kMaxRedispatch) return;
  ++redispatchDepth_;
  dispatch(action, 0.0f, 0);
  --redispatchDepth_;
}

void CameraController::run(uint32_t action, float value, uint32_t flags) {
  if (action >= view::kBackToCockpit && action <= view::kHatCentredLook) {
    cockpitCommand(action, value);
    return;
  }
  if (action >= view::kTargetNextEntity && action <= view::kLastTargetCycle) {
    cycleTarget(action - view::kTargetCycleBase, true);
    return;
  }
  switch (action) {
    case view::kTracking: enterTracking(action); break;
    case view::kSlewable:
    case view::kFixed:
    case view::kChase:
    case view::kFlyBy:
    case view::kTargetMode:
    case view::kObserverExternal: applyExternal(action); break;
    case view::kDelayedChase: applyDelayedChase(action); break;
    case view::kZoomIn:
    case view::kZoomOut:
      // Bound on the press and on the release: held from one to the other.
      if (flags & io::kFlagReleased) {
        if (s_.zoomAction == action) s_.zoomAction = 0;
      } else {
        s_.zoomAction = action;
      }
      break;
    case view::kRotateView:
      if (s_.mode == kCockpit) enterTracking(view::kTracking);
      if (s_.freeLookAllowed) {
        s_.freeLookActive = true;
        evActivateContext(view::kFreeLookContext);
      }
      break;
    case view::kStopRotatingView:
      s_.freeLookActive = false;
      s_.trackLocked = false;
      evDeactivateContext(view::kFreeLookContext);
      if (s_.mode == kTrackingCockpit) redispatch(s_.previousAction);
      break;
    case view::kGlance:
      if (s_.glanceAllowed) s_.glanceActive = true;
      break;
    case view::kEndGlance: s_.glanceActive = false; break;
    case view::kOrbit: applyOrbit(action); break;
    case view::kNextLandmark: viewNextLandmark(); break;
    default:
      if (action >= view::kTurnAxisHorizontal && action <= view::kTurnDown) freeLook(action, value);
      break;
  }
}

void CameraController::cockpitCommand(uint32_t action, float value) {
  if (action == view::kHatCentredLook) action = view::kLookUp;
  // The hat's look up a second time is the front look again.
  if (action == view::kLookUp && value != 0.0f && s_.currentAction == view::kLookUp)
    action = view::kCockpitFront;
  if (action == view::kPlainFrontLook && s_.currentAction == view::kPlainFrontLook &&
      s_.previousAction != view::kPlainFrontLook) {
    redispatch(s_.previousAction);
    return;
  }
  if (action == view::kBackToCockpit && s_.mode == kCockpit) return;
  applyCockpitLook(action);
}

void CameraController::applyCockpitLook(uint32_t action) {
  s_.previousAction = s_.currentAction;
  if (action == view::kBackToCockpit) action = s_.lastCockpitAction;
  if (action < view::kCockpitFront || action > view::kLookStraightUp) action = view::kCockpitFront;
  s_.currentAction = action;
  s_.mode = kCockpit;
  s_.zoomEnabled = s_.freeLookAllowed = s_.glanceAllowed = false;
  endTargetMode();
  setTarget(playerAircraft());
  subjects_->setCockpitView(true);
  const CockpitLook& look = kLooks[action - view::kCockpitFront];
  s_.heading = look.heading;
  s_.pitch = look.pitch;
  setEyeRotation();
  viewState().setViewId(look.viewId);
  s_.lastCockpitAction = s_.currentAction;
}

void CameraController::setEyeRotation() {
  // The cockpit turns against the look, about the eye.
  TMat3F look(EulerF(degToRad(s_.pitch), 0.0f, -degToRad(s_.heading)), Point3F(0, 0, 0));
  look.inverse();
  EulerF eye;
  look.getAngles(eye);
  viewState().setEyeRotation(eye.x, eye.y, eye.z);
  viewState().setEyeOffset(0.0f, 0.0f, 0.0f);
}

void CameraController::enterTracking(uint32_t action) {
  // The previous action is what Rotate View's release returns to.
  if (s_.currentAction != action) s_.previousAction = s_.currentAction;
  s_.mode = kTrackingCockpit;
  s_.freeLookAllowed = s_.glanceAllowed = true;
  s_.zoomEnabled = false;
  s_.currentAction = action;
  endTargetMode();
  setTarget(playerAircraft());
  subjects_->setCockpitView(true);
  s_.trackLocked = false;
  viewState().setViewId(kTrackingViewId);
}

void CameraController::commonExternal(uint32_t action) {
  s_.previousAction = s_.currentAction;
  s_.mode = kExternal;
  s_.currentAction = action;
  s_.zoomEnabled = true;
  s_.freeLookAllowed = s_.glanceAllowed = false;
  s_.lookAtTarget = s_.chaseRotates = false;
  sySetSceneDrawMode(false);
  subjects_->setCockpitView(false);
  viewState().setViewId(kExternalViewId);
}

void CameraController::applyExternal(uint32_t action) {
  if (action == view::kTargetMode && !s_.targetSwapped && !inTargetModeRange(target_)) return;
  commonExternal(action);
  switch (action) {
    case view::kSlewable: applySlewable(false); break;
    case view::kFixed: applyFixed(); break;
    case view::kChase:
      s_.heading = kChaseHeading;
      s_.pitch = kChasePitch;
      s_.chaseRotates = true;
      break;
    case view::kFlyBy:
      placeCameraAheadForFlyBy();
      s_.lookAtTarget = true;
      break;
    case view::kTargetMode: toggleTargetMode(); break;
    case view::kObserverExternal:
      if (viewed_) {
        placeExternal();
        if (!target_) s_.freeLookAllowed = s_.glanceAllowed = true;
      } else if (s_.previousAction != action) {
        redispatch(s_.previousAction);
      }
      break;
    default: break;
  }
}

void CameraController::applySlewable(bool keepViewed) {
  if (!isViewable(target_)) {
    applyFixed();
    return;
  }
  endTargetMode();
  s_.heading = kSlewHeading;
  s_.pitch = kSlewPitch;
  s_.glanceAllowed = s_.freeLookAllowed = s_.lookAtTarget = true;
  if (!keepViewed) setTarget(playerAircraft());
}

void CameraController::applyFixed() {
  // The view keeps looking the way it looks now.
  const EulerF& a = viewport_.getViewAngles();
  s_.heading = radToDegNormalized(-a.z);
  s_.pitch = normalizeAngle180(float(a.x * kRadToDeg));
  s_.freeLookAllowed = s_.glanceAllowed = true;
}

void CameraController::toggleTargetMode() {
  if (!s_.targetSwapped) {
    s_.savedAction = s_.previousAction;
    std::swap(viewed_, target_);
    s_.targetSwapped = true;
    s_.heading = kSlewHeading;
    s_.pitch = kSlewPitch;
    s_.glanceAllowed = s_.lookAtTarget = true;
    return;
  }
  // The saved view may be one that does not end Target Mode (Fixed, Chase,
  // Fly-by): the entities go back here, before it is applied again.
  endTargetMode();
  s_.currentAction = s_.savedAction;
  if (s_.savedAction != view::kTargetMode) redispatch(s_.savedAction);
}

void CameraController::endTargetMode() {
  if (!s_.targetSwapped) return;
  std::swap(viewed_, target_);
  s_.targetSwapped = false;
}

void CameraController::applyDelayedChase(uint32_t action) {
  commonExternal(action);
  s_.mode = kDelayedChase;
  pathIndex_ = 0;
  if (!viewed_) return;
  for (int k = 0; k < kPathSlots; ++k) {
    pathPositions_[k] = *viewed_->getPosition();
    pathAngles_[k] = *viewed_->getRotation();
  }
  viewport_.setViewPosition(*viewed_->getPosition());
}

void CameraController::applyOrbit(uint32_t action) {
  endTargetMode();
  // The orbit is seen from outside, as every external view.
  commonExternal(action);
  s_.zoomEnabled = false;
  s_.orbitAngle = 0.0f;
  s_.orbitDistance = int32_t(kOrbitStartDistance);
  s_.lookAtTarget = true;
  s_.mode = kOrbit;
  if (!viewed_ || !camera_) return;
  const Point3F p = *viewed_->getPosition();
  const Point3F at = p + Point3F(kOrbitStartDistance, 0.0f,
                                 kOrbitStartDistance * std::sin(degToRad(kOrbitElevation)));
  camera_->setPosition(at);
  viewport_.setViewPosition(at);
  viewport_.setViewAngles(directionToAngles(at, p, 0.0f));
}

void CameraController::viewNextLandmark() {
  if (!world_) return;
  Entity* found = nullptr;
  Entity* firstViewable = nullptr;
  bool pastLast = lastLandmark_ == nullptr;
  WorldIterator* walk = world_->acquireIterator();
  walk->selectClass(kClassLandmarks);
  for (Entity* e = walk->first(); e; e = walk->next()) {
    const bool viewable = isViewable(e);
    if (pastLast && viewable) {
      found = e;
      break;
    }
    if (!firstViewable && viewable) firstViewable = e;
    if (e == lastLandmark_) pastLast = true;
  }
  world_->releaseIterator(walk);
  if (!found) found = firstViewable;
  if (!found) return;
  lastLandmark_ = found;
  setTarget(found);
  viewport_.setViewPosition(*found->getPosition() + Point3F(0.0f, 0.0f, kLandmarkViewHeight));
  setTargetEntity(playerAircraft());
  // Seen from beside the landmark, looking at the player: the landmark stays viewed.
  commonExternal(view::kSlewable);
  applySlewable(true);
}

void CameraController::cycleTarget(uint32_t selector, bool fromDispatcher) {
  endTargetMode();
  const EulerF& a = viewport_.getViewAngles();
  const float heading = radToDegNormalized(-a.z);
  const float pitch = normalizeAngle180(float(a.x * kRadToDeg));
  Entity* t = subjects_->findViewTarget(target_, selector, heading, pitch);
  if (t == viewed_) t = subjects_->findViewTarget(t, selector, heading, pitch);
  if (t == viewed_ || !isViewable(t)) t = nullptr;
  setTargetEntity(t);
  if (s_.mode == kExternal && target_) run(view::kSlewable, 0.0f, 0);
  s_.trackLocked = false;
  if (fromDispatcher && s_.mode == kCockpit && target_) enterTracking(view::kTracking);
}

void CameraController::freeLook(uint32_t action, float value) {
  if (action == view::kFreeLookOn) {
    if (s_.freeLookAllowed) s_.freeLookActive = true;
    return;
  }
  if (action == view::kFreeLookOff) {
    s_.freeLookActive = s_.trackLocked = false;
    return;
  }
  if (!s_.freeLookActive) return;
  float rate;
  if (action == view::kTurnLeft || action == view::kTurnDown)
    rate = 1.0f;
  else if (action == view::kTurnRight || action == view::kTurnUp)
    rate = -1.0f;
  else {
    const float centred = 1.0f - 2.0f * value;  // an axis: 0 to 1, centre 0.5
    rate = centred * centred * centred;
  }
  const float turn = frameMs() * rate * kFreeLookRate;
  if (action == view::kTurnAxisHorizontal || action == view::kTurnLeft ||
      action == view::kTurnRight) {
    float h = normalizeAngle180(s_.heading) - turn;
    if (s_.mode == kTrackingCockpit) {
      if (h > kTrackHeadingLimit) h = kTrackHeadingLimit;
      if (h < -kTrackHeadingLimit) h = 360.0f - kTrackHeadingLimit;
    }
    s_.heading = normalizeDegrees(h);
  } else {
    s_.pitch = std::clamp(s_.pitch - turn, -kFreeLookPitchLimit, kFreeLookPitchLimit);
  }
}

void CameraController::placeCameraAheadForFlyBy() {
  if (!viewed_ || !camera_) return;
  const float* o = viewed_->getOrientationDegrees();
  Point3F ahead;
  setPolar(ahead, s_.zoom * kFlyByRangeFeet, o[0] + kFlyByHeadingLead,
           normalizeAngle180(o[1] + kFlyByPitchLead));
  camera_->setPosition(*viewed_->getPosition() + ahead * kFeetToMetres);
  camera_->setRotation(Point3F(0.0f, 0.0f, 0.0f));
}
