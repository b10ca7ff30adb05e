// The camera's commands: its start and end, and a table of command
// sequences from each kind of player state, checked by mode, view id,
// viewed entity, target and flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraFixture.h"
#include "simview/camera/ViewActions.h"
#include "tests/support/FakeWorldNetLink.h"

namespace {

using cameratest::Camera;
using State = CameraController::State;

TEST_F(Camera, StartsInTheFrontLookOnThePlayerWithTheFirstFlightMemberAsTarget) {
  makeCamera();
  const State& s = camera->state();
  EXPECT_EQ(s.mode, CameraController::kCockpit);
  EXPECT_EQ(s.currentAction, view::kCockpitFront);
  EXPECT_EQ(s.previousAction, view::kBackToCockpit);
  EXPECT_FLOAT_EQ(s.zoom, 0.75f);
  EXPECT_EQ(viewState().getViewId(), 1u);
  EXPECT_EQ(camera->getViewed(), &player);
  EXPECT_EQ(camera->getTarget(), &wingman);
  EXPECT_EQ(player.getReferenceCount(), 1u);
  EXPECT_EQ(wingman.getReferenceCount(), 1u);
  EXPECT_TRUE(subjects->inCockpit);
  cameratest::expectNear(viewport->getViewPosition(), *player.getPosition());
  EXPECT_TRUE(evContextIsActive(view::kViewContext));
  ASSERT_NE(camera->getCameraEntity(), nullptr);
  EXPECT_EQ(world.getClassCount(kClassDummy), 1u);
}

TEST_F(Camera, OneAtATimeAndTheEndLeavesNothingBound) {
  makeCamera();
  Entity* ownEntity = camera->getCameraEntity();
  EXPECT_EQ(CameraController::create(*viewport, &world, {}), nullptr);
  // The actions reach it through the handler registry.
  evEnableDispatch();
  evSendEvent(view::kChase);
  EXPECT_EQ(camera->state().mode, CameraController::kExternal);
  send(view::kRotateView);  // free look is not allowed in the chase: context 5 stays off
  send(view::kFixed);
  send(view::kRotateView);
  EXPECT_TRUE(evContextIsActive(view::kFreeLookContext));
  evActivateContext(view::kSubsystemContext);

  camera.reset();
  EXPECT_EQ(CameraController::current(), nullptr);
  for (uint32_t id = CameraController::kFirstAction; id <= CameraController::kLastAction; ++id)
    EXPECT_FALSE(evUnregisterHandler(id)) << std::hex << id;
  for (uint32_t context : {4u, 5u, 14u}) EXPECT_FALSE(evContextIsActive(context)) << context;
  EXPECT_EQ(world.getClassCount(kClassDummy), 0u);
  EXPECT_NE(world.getClassHead(kClassDummy), ownEntity);
  EXPECT_EQ(player.getReferenceCount(), 0u);
  EXPECT_EQ(wingman.getReferenceCount(), 0u);
  send(view::kChase);  // no controller: nothing happens
  evDisableDispatch();
}

// Who the entities of a row are.
enum Who { kNone, kPlayer, kWingman, kEnemy, kFar, kLandmark1, kLandmark3 };

struct PlayerStart {
  bool exists = true, destroyed = false, bailedOut = false, downState = false, observer = false;
};

struct Command {
  uint32_t action;
  float value = 0.0f;
};

struct Expect {
  uint32_t mode, viewId, currentAction;
  Who viewed, target;
  bool swapped = false;
};

struct Row {
  const char* name;
  PlayerStart start;
  std::vector<Command> commands;
  Expect expect;
};

constexpr PlayerStart kFlying{};
constexpr PlayerStart kDownWithState{true, true, false, true, false};
constexpr PlayerStart kDownWithStateObserving{true, true, false, true, true};
constexpr PlayerStart kDownNoState{true, true, false, false, false};
constexpr PlayerStart kBailedOut{true, false, true, false, false};
constexpr PlayerStart kBailedOutObserving{true, false, true, false, true};
constexpr PlayerStart kNoAircraft{false, false, false, false, false};

constexpr uint32_t kCockpit = CameraController::kCockpit;
constexpr uint32_t kTracking = CameraController::kTrackingCockpit;
constexpr uint32_t kExternal = CameraController::kExternal;
constexpr uint32_t kDelayed = CameraController::kDelayedChase;
constexpr uint32_t kOrbit = CameraController::kOrbit;
constexpr uint32_t kEnemyNext = view::action(act::kTargetNextEnemy);
constexpr uint32_t kFriendlyNext = view::action(act::kTargetNextFriendly);
constexpr uint32_t kLandmarkNext = view::action(act::kTargetLandmark);
constexpr uint32_t kLookLeft = view::action(act::kLookLeft);
constexpr uint32_t kLookRight = view::action(act::kLookRight);

// Target Mode on and then off again from each external view, with the
// enemy as target: on, the two entities change places; off, they are back
// and the view is the one before.
std::vector<Row> targetModeRows() {
  std::vector<Row> rows;
  const uint32_t views[] = {view::kSlewable,         view::kFixed,       view::kChase, view::kFlyBy,
                            view::kObserverExternal, view::kDelayedChase};
  for (uint32_t v : views) {
    const uint32_t mode = v == view::kDelayedChase ? kDelayed : kExternal;
    rows.push_back({"target mode on",
                    kFlying,
                    {{kEnemyNext}, {v}, {view::kTargetMode}},
                    {kExternal, 21, view::kTargetMode, kEnemy, kPlayer, true}});
    rows.push_back({"target mode off",
                    kFlying,
                    {{kEnemyNext}, {v}, {view::kTargetMode}, {view::kTargetMode}},
                    {mode, 21, v, kPlayer, kEnemy, false}});
  }
  return rows;
}

std::vector<Row> rows() {
  std::vector<Row> r = {
      {"look left", kFlying, {{kLookLeft}}, {kCockpit, 4, kLookLeft, kPlayer, kWingman}},
      {"hat look up once",
       kFlying,
       {{view::kLookUp, 1}},
       {kCockpit, 0, view::kLookUp, kPlayer, kWingman}},
      {"hat look up twice is the front look",
       kFlying,
       {{view::kLookUp, 1}, {view::kLookUp, 1}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kWingman}},
      {"hat centre is the look up",
       kFlying,
       {{view::kHatCentredLook, 1}},
       {kCockpit, 0, view::kLookUp, kPlayer, kWingman}},
      {"plain front look twice from a look",
       kFlying,
       {{kLookRight}, {view::kPlainFrontLook}, {view::kPlainFrontLook}},
       {kCockpit, 5, kLookRight, kPlayer, kWingman}},
      {"plain front look twice from the chase",
       kFlying,
       {{view::kChase}, {view::kPlainFrontLook}, {view::kPlainFrontLook}},
       {kExternal, 21, view::kChase, kPlayer, kWingman}},
      {"back to the cockpit's last look",
       kFlying,
       {{kLookRight}, {view::kChase}, {view::kBackToCockpit}},
       {kCockpit, 5, kLookRight, kPlayer, kWingman}},
      {"back to the cockpit in the cockpit does nothing",
       kFlying,
       {{kLookRight}, {view::kBackToCockpit}},
       {kCockpit, 5, kLookRight, kPlayer, kWingman}},
      {"tracking",
       kFlying,
       {{view::kTracking}},
       {kTracking, 20, view::kTracking, kPlayer, kWingman}},
      {"rotate view from a look and back",
       kFlying,
       {{kLookLeft}, {view::kRotateView}, {view::kStopRotatingView}},
       {kCockpit, 4, kLookLeft, kPlayer, kWingman}},
      {"rotate view held",
       kFlying,
       {{kLookLeft}, {view::kRotateView}},
       {kTracking, 20, view::kTracking, kPlayer, kWingman}},
      {"target mode beyond its range does nothing",
       kFlying,
       {{view::action(0x5B)}, {view::kChase}, {view::kTargetMode}},
       {kExternal, 21, view::kChase, kPlayer, kFar}},
      {"a cockpit look ends target mode",
       kFlying,
       {{kEnemyNext}, {view::kChase}, {view::kTargetMode}, {kLookLeft}},
       {kCockpit, 4, kLookLeft, kPlayer, kEnemy}},
      {"orbit ends target mode",
       kFlying,
       {{kEnemyNext}, {view::kChase}, {view::kTargetMode}, {view::kOrbit}},
       {kOrbit, 21, view::kOrbit, kPlayer, kEnemy}},
      // Target cycling.
      {"a cycle finding only the viewed entity leaves no target",
       kFlying,
       {{kFriendlyNext}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kNone}},
      {"a target found in the cockpit starts tracking",
       kFlying,
       {{kEnemyNext}},
       {kTracking, 20, view::kTracking, kPlayer, kEnemy}},
      {"a target found outside makes the view slewable",
       kFlying,
       {{view::kChase}, {kEnemyNext}},
       {kExternal, 21, view::kSlewable, kPlayer, kEnemy}},
      {"the next entity after the enemy",
       kFlying,
       {{view::kChase}, {kEnemyNext}, {view::kTargetNextEntity}},
       {kExternal, 21, view::kSlewable, kPlayer, kWingman}},
      {"ignored actions",
       kFlying,
       {{view::kFirstIgnored},
        {view::kLastIgnored},
        {view::kUnusedEndKey},
        {0xFF100030},
        {0xFF100070}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kWingman}},
      // The gates.
      {"down with its state: no external view",
       kDownWithState,
       {{view::kChase}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kWingman}},
      {"down with its state: orbit",
       kDownWithState,
       {{view::kOrbit}},
       {kOrbit, 21, view::kOrbit, kPlayer, kWingman}},
      {"down with its state, observing: external view",
       kDownWithStateObserving,
       {{view::kChase}},
       {kExternal, 21, view::kChase, kPlayer, kWingman}},
      {"down with its state, observing: no delayed chase",
       kDownWithStateObserving,
       {{view::kDelayedChase}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kWingman}},
      {"down without a state: external views, no cockpit looks",
       kDownNoState,
       {{view::kChase}, {kLookLeft}},
       {kExternal, 21, view::kChase, kPlayer, kWingman}},
      {"bailed out: no look, no tracking",
       kBailedOut,
       {{kLookLeft}, {view::kTracking}},
       {kCockpit, 1, view::kCockpitFront, kPlayer, kWingman}},
      {"bailed out, observing: looks, no tracking",
       kBailedOutObserving,
       {{kLookLeft}, {view::kTracking}},
       {kCockpit, 4, kLookLeft, kPlayer, kWingman}},
      {"no aircraft: no external view",
       kNoAircraft,
       {{view::kChase}},
       {kCockpit, 1, view::kCockpitFront, kNone, kWingman}},
      // The landmarks: the first and third are near, the second out of sight.
      {"next landmark",
       kFlying,
       {{view::kNextLandmark}},
       {kExternal, 21, view::kSlewable, kLandmark1, kPlayer}},
      {"next landmark twice skips the one out of sight",
       kFlying,
       {{view::kNextLandmark}, {view::kNextLandmark}},
       {kExternal, 21, view::kSlewable, kLandmark3, kPlayer}},
      {"next landmark wraps to the first",
       kFlying,
       {{view::kNextLandmark}, {view::kNextLandmark}, {view::kNextLandmark}},
       {kExternal, 21, view::kSlewable, kLandmark1, kPlayer}},
  };
  for (Row& row : targetModeRows()) r.push_back(row);
  return r;
}

TEST_F(Camera, CommandTable) {
  // Landmarks near the player and one 8 km away.
  auto landmark = [&](float x, float y, uint32_t id) {
    Entity* e = new Entity(kClassLandmarks, 0, 0, id);
    e->setPosition(Point3F(x, y, 0));
    world.add(e);
    return e;
  };
  Entity* l1 = landmark(1200, 1000, 11);
  landmark(9000, 1000, 12);
  Entity* l3 = landmark(1000, 1300, 13);
  const std::map<Who, Entity*> who = {{kNone, nullptr}, {kPlayer, &player}, {kWingman, &wingman},
                                      {kEnemy, &enemy}, {kFar, &far},       {kLandmark1, l1},
                                      {kLandmark3, l3}};
  std::unique_ptr<cameratest::FakeSubjects> fresh = std::move(pending);
  const auto cycles = fresh->cycles;
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    pending = std::make_unique<cameratest::FakeSubjects>();
    pending->cycles = cycles;
    subjects = pending.get();
    PlayerAircraftView& p = subjects->playerView;
    p.aircraft = row.start.exists ? &player : nullptr;
    p.destroyed = row.start.destroyed;
    p.bailedOut = row.start.bailedOut;
    p.downState = row.start.downState;
    testsupport::FakeWorldNetLink net;
    net.observing = row.start.observer;
    viewport->setViewPosition(*player.getPosition());
    makeCamera();
    for (const Command& c : row.commands) {
      send(c.action, c.value);
      frame(16);
    }
    const State& s = camera->state();
    EXPECT_EQ(s.mode, row.expect.mode);
    EXPECT_EQ(viewState().getViewId(), row.expect.viewId);
    EXPECT_EQ(s.currentAction, row.expect.currentAction) << std::hex << s.currentAction;
    EXPECT_EQ(camera->getViewed(), who.at(row.expect.viewed));
    EXPECT_EQ(camera->getTarget(), who.at(row.expect.target));
    EXPECT_EQ(s.targetSwapped, row.expect.swapped);
    EXPECT_EQ(subjects->inCockpit, row.expect.viewId != 21);
    // Target Mode's end stays ended: no frame sends it again.
    for (int n = 0; n < 3; ++n) frame(16);
    EXPECT_EQ(camera->state().currentAction, row.expect.currentAction);
    EXPECT_EQ(camera->state().targetSwapped, row.expect.swapped);
    camera.reset();
  }
}

}  // namespace
