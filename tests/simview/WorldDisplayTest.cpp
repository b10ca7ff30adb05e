// The display objects the world's objects get through its factory: they
// queue, draw in the scene pass and leave the render list when they go; the
// shapes animate and answer the line test; pieces broken off an aircraft
// fall as debris.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SimviewTestSupport.h"
#include "aircraft/effects/SimEffects.h"
#include "shapes/camera/Camera.h"
#include "shapes/instance/ShapeInstance.h"
#include "shapes/render/RenderContext.h"
#include "simview/objects/TDPlaneObject.h"
#include "simview/objects/WorldDisplayObjects.h"
#include "simview/scene/SimViewport.h"
#include "tests/shapes/RecordingSurface.h"
#include "world/database/EntityWorld.h"
#include "world/display/WorldDisplays.h"
#include "world/effects/ENDebris.h"

namespace {

using simviewtest::expectPoint;

// A box from (9, -3, -1) to (12, 1, 1) on the node "part", and an optional
// sequence.
std::string boxShape(const char* name, const char* sequence) {
  return std::string("shape ") + name +
         "\nmaterial m colour 1 unshaded\n"
         "node root - 0 0 0\nnode part root 10 0 0\nbox part part m size 3 4 2 at 0.5 -1 0\n" +
         sequence;
}

// The viewer at the origin looking north, the world's factory registered.
struct WorldDisplays : simviewtest::GameData {
  shapetest::RecordingSurface surface{320, 240};
  SimViewport* viewport = nullptr;

  void SetUp() override {
    GameData::SetUp();
    registerWorldDisplays();
    viewport = SimViewport::create(&surface, nullptr, 1.2f, 0.06f, true);
    ASSERT_NE(viewport, nullptr);
    SimViewport::setCurrent(viewport);
    ASSERT_TRUE(viewport->resize(320, 240));
  }
  void TearDown() override {
    delete viewport;
    world::setDisplayFactory({});
    GameData::TearDown();
  }

  size_t listed() const {
    size_t n = 0;
    for (TDShapeObject* o = TDShapeObject::getRenderListHead(); o; o = o->nextInRenderList()) ++n;
    return n;
  }
};

TEST_F(WorldDisplays, ShapesAndTracersQueueDrawInTheSceneAndLeaveTheListWhenTheyGo) {
  addShape(boxShape("box.qzs", ""), "box.qzs");
  std::unique_ptr<world::ShapeDisplay> shape = world::makeShapeDisplay();
  std::unique_ptr<world::LineDisplay> line = world::makeLineDisplay();
  std::unique_ptr<world::RectDisplay> rect = world::makeRectDisplay();
  ASSERT_TRUE(shape && line && rect);
  ASSERT_TRUE(shape->loadShape("box.qzs"));
  shape->setPosition(Point3F(-10, 60, 0));
  shape->setRotation(Point3F(0, 0, 0));
  ASSERT_TRUE(line->loadShape(nullptr));
  line->setWidth(0.5f);
  line->setColor(1, 0.8f, 0.2f);
  line->setEnds(Point3F(0, 40, 0), Point3F(0, 35, 0));

  // Queued twice, listed once; drawn by the scene pass, which empties the list.
  shape->queueForRender();
  line->queueForRender();
  shape->queueForRender();
  EXPECT_EQ(listed(), 2u);
  surface.polygons.clear();
  viewport->render(0.05f, false);
  EXPECT_EQ(listed(), 0u);
  const size_t drawn = surface.polygons.size();
  EXPECT_GT(drawn, 3u);  // the box's faces and the tracer's sides

  // An object destroyed while queued leaves the list whole.
  shape->queueForRender();
  line->queueForRender();
  shape.reset();
  ASSERT_EQ(listed(), 1u);
  line.reset();
  EXPECT_EQ(TDShapeObject::getRenderListHead(), nullptr);
  rect.reset();
}

TEST_F(WorldDisplays, AShapeAnimatesOnlyWithASequenceAndLoopsWhenItIsCyclic) {
  struct Case {
    const char* sequence;
    bool starts, loops;
  };
  const Case cases[] = {
      {"", false, false},
      {"sequence burst once 2\n", true, false},
      {"sequence burn cyclic 2\n", true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "anim" + std::to_string(n++) + ".qzs";
    addShape(boxShape(name.c_str(), c.sequence), name.c_str());
    std::unique_ptr<world::ShapeDisplay> shape = world::makeShapeDisplay();
    ASSERT_TRUE(shape->loadShape(name.c_str()));
    EXPECT_EQ(shape->startAnimation(), c.starts) << c.sequence;
    EXPECT_EQ(shape->hasAnimation(), c.starts) << c.sequence;
    EXPECT_EQ(shape->animationLoops(), c.loops) << c.sequence;
    shape->advanceAnimation(0.5f);
    EXPECT_NEAR(shape->animationPosition(), c.starts ? 0.25f : 0.0f, 1e-4f) << c.sequence;
  }
}

// The explosions of the game's data grow over their sequence as drawn.
TEST_F(WorldDisplays, AnExplosionOfTheGamesDataGrowsAsItsAnimationRuns) {
  std::unique_ptr<world::ShapeDisplay> blast = world::makeShapeDisplay();
  ASSERT_TRUE(blast->loadShape("ExpFiery.qzs"));
  blast->setPosition(Point3F(0, 40, 0));
  blast->setRotation(Point3F(0, 0, 0));
  ASSERT_TRUE(blast->startAnimation());
  // Drawn alone, as the scene pass draws what is queued.
  TMat3F identity;
  viewport->getCamera()->setTransform(identity.identity());
  auto width = [&](float dt) {
    blast->advanceAnimation(dt);
    blast->queueForRender();
    TDShapeObject* queued = TDShapeObject::getRenderListHead();
    if (!queued) return 0.0f;
    viewport->getRenderContext()->lock();
    surface.polygons.clear();
    for (int pass = 0; pass < 2; ++pass) {  // the first draw chooses the detail
      blast->update(dt);
      queued->render();
    }
    viewport->getRenderContext()->unlock();
    TDShapeObject::clearRenderList();
    float left = 1e9f, right = -1e9f;
    for (const auto& p : surface.polygons)
      for (const auto& v : p.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
      }
    return right - left;
  };
  const float first = width(0.0f);
  const float last = width(0.8f);
  EXPECT_GT(last, first * 3.0f) << first << " " << last;
}

TEST_F(WorldDisplays, TheLineTestFindsTheNodeAtTheShapesPlace) {
  addShape(boxShape("box.qzs", ""), "box.qzs");
  std::unique_ptr<world::ShapeDisplay> shape = world::makeShapeDisplay();
  ASSERT_TRUE(shape->loadShape("box.qzs"));
  shape->setPosition(Point3F(0, 0, 100));
  shape->setRotation(Point3F(0, 0, 0));
  shape->update(0);
  Point3F min, max;
  ASSERT_TRUE(shape->getBounds(min, max));
  world::ShapeHit hit;
  ASSERT_TRUE(shape->lineTest(Point3F(10, -1, 150), Point3F(10, -1, 50), hit));
  const TDShapeObject same("box.qzs");
  EXPECT_EQ(hit.node, same.getShapeInstance()->getShape().findNode("part"));
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f);  // the top face, in the object's frame
  EXPECT_FALSE(shape->lineTest(Point3F(30, -1, 150), Point3F(30, -1, 50), hit));
  // Without a shape there is nothing to hit and no bounds.
  std::unique_ptr<world::ShapeDisplay> empty = world::makeShapeDisplay();
  EXPECT_FALSE(empty->getBounds(min, max));
  EXPECT_FALSE(empty->lineTest(Point3F(10, -1, 150), Point3F(10, -1, 50), hit));
}

TEST_F(WorldDisplays, APartBrokenOffAnAircraftFallsAsDebrisWhereItWas) {
  EntityWorld world;
  ENDebris::setWorld(&world);
  TDPlaneObject plane;
  ASSERT_TRUE(plane.loadShape("MC202.qzs"));
  plane.setPosition(Point3F(100, 200, 1000));
  plane.setTransform(Point3F(0, 0, 0));
  plane.update(0);
  constexpr int kLeftInnerWing = 8;
  Point3F wing;
  ASSERT_TRUE(plane.getPartCenter(kLeftInnerWing, wing));

  std::vector<world::BrokenPiece> pieces;
  ASSERT_TRUE(plane.breakOffPart(kLeftInnerWing, pieces));
  ASSERT_FALSE(pieces.empty());
  EXPECT_FALSE(plane.detachPart(kLeftInnerWing));  // gone from the aircraft
  EXPECT_FALSE(plane.breakOffPart(kLeftInnerWing, pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_FALSE(plane.breakOffPart(12, pieces));  // the outer wing went with it

  std::vector<world::BrokenPiece> again;
  TDPlaneObject other;
  ASSERT_TRUE(other.loadShape("MC202.qzs"));
  other.setPosition(Point3F(100, 200, 1000));
  other.setTransform(Point3F(0, 0, 0));
  other.update(0);
  ASSERT_TRUE(other.breakOffPart(kLeftInnerWing, again));
  // Each piece is placed near the wing it was (the wing's centre is in the
  // aircraft's own frame) and has a shape to fall with.
  for (const world::BrokenPiece& p : again) {
    ASSERT_NE(p.display, nullptr);
    Point3F min, max;
    EXPECT_TRUE(p.display->getBounds(min, max));
    EXPECT_LT((p.position - (Point3F(100, 200, 1000) + wing)).len(), 10.0f);
  }

  const uint32_t before = ENDebris::liveCount();
  const size_t count = again.size();
  aircraft::breakUpParts(again, Point3F(0, 100, 0), Point3F(0.1f, 0, 0));
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(ENDebris::liveCount(), before + count);
  ENDebris::deleteAll();
  EXPECT_EQ(ENDebris::liveCount(), 0u);
  ENDebris::setWorld(nullptr);
}

}  // namespace
