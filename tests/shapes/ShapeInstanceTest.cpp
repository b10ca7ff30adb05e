// Shape instances: resource locks, the node tree and its details, object keys from several
// threads, and which nodes the drawing and collision walks reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "InstanceTestSupport.h"
#include "shapes/camera/Camera.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/render/RenderContext.h"

namespace {

using instancetest::ShapeResource;
using QZ::ShapeInstance;
using Thread = QZ::ShapeInstance::Thread;

// Counts the times a walk draws it.
struct SpyItem : QZ::RenderItem {
  int drawn = 0;
  void render(QZ::RenderContext&) override { ++drawn; }
};

TMat3F identity() {
  TMat3F m;
  m.identity();
  return m;
}

TEST(ShapeInstance, DestroyingAnInstanceGivesBackExactlyTheLocksItTook) {
  ShapeResource fixture(
      "shape one.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\nnode a root 0 0 0\n"
      "box a a m size 1 1 1\n");
  std::vector<shapebuild::ShapeSource> sections;
  std::string error;
  ASSERT_TRUE(shapebuild::parseSource("materials two.qml\nmaterial m colour 2 flat\n", "list",
                                      &sections, &error));
  auto built = shapebuild::assembleMaterials(sections[0], &error);
  QZ::MaterialList* list = built.get();
  ASSERT_TRUE(fixture.manager.addObject("two.qml", built.release(), false));
  ResourceObject* listResource = fixture.manager.lock("two.qml");
  ASSERT_NE(fixture.resource, nullptr);
  const int32_t before = fixture.resource->lockCount;
  {
    auto a = fixture.instance();
    auto b = fixture.instance();
    EXPECT_EQ(fixture.resource->lockCount, before + 2);
  }
  EXPECT_EQ(fixture.resource->lockCount, before);
  // With a separate material list, that resource is locked too.
  const int32_t listBefore = listResource->lockCount;
  {
    ShapeInstance instance(fixture.resource, listResource, fixture.manager);
    EXPECT_EQ(listResource->lockCount, listBefore + 1);
    EXPECT_EQ(instance.getMaterialList(), list);
  }
  EXPECT_EQ(listResource->lockCount, listBefore);
  fixture.manager.unlock(listResource);
  EXPECT_EQ(fixture.resource->lockCount, before);
}

TEST(ShapeInstance, AShapeOfOneNodeWithoutDetailsHasNoTreeToDraw) {
  ShapeResource fixture("shape lone.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n");
  fixture.shape().details.setSize(0);  // our tool always writes one
  auto instance = fixture.instance();
  EXPECT_EQ(instance->getDetailRoot(0), nullptr);
  EXPECT_EQ(instance->getDetailRoot(-1), nullptr);
  SpyItem spy;
  ASSERT_TRUE(instance->addPluginObject("root", &spy, identity()));
  QZ::PerspectiveCamera camera(RectI(0, 0, 63, 47), RectF(-1, 0.75f, 1, -0.75f), 1, 100);
  QZ::RenderContext context(nullptr, &camera, nullptr);
  instance->animate();
  instance->render(context);
  EXPECT_EQ(spy.drawn, 0);
}

TEST(ShapeInstance, TheDetailTableGivesTheRootsAndTheNodeNamedBySize) {
  ShapeResource fixture(
      "shape lod.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "node fine root 0 0 0\nnode coarse root 0 0 0\nnode eye100 root 0 0 0\nnode eye20 root 0 0 "
      "0\n"
      "box fine fine m size 1 1 1\nbox coarse coarse m size 2 2 2\n"
      "detail fine 100\ndetail coarse 20\n");
  auto instance = fixture.instance();
  EXPECT_EQ(instance->getDetailRoot(0), instance->nodeInstance(fixture.node("fine")));
  EXPECT_EQ(instance->getDetailRoot(1), instance->nodeInstance(fixture.node("coarse")));
  EXPECT_EQ(instance->findDetailNode("eye"), fixture.node("eye100"));
  instance->setDetail(1);
  EXPECT_EQ(instance->findDetailNode("eye"), fixture.node("eye20"));
  EXPECT_EQ(instance->findDetailNode("a_prefix_much_longer_than_any_name_of_the_shape_"), -1);
  instance->setDetail(ShapeInstance::kNoDetail);
  EXPECT_EQ(instance->findDetailNode("eye"), -1);
  // The size threshold decides whether detail 0 fills the screen.
  EXPECT_FALSE(instance->setSizeThreshold(-1));
  instance->setDetail(0);
  EXPECT_FALSE(instance->drawSettings().fillsScreen);
  EXPECT_TRUE(instance->setSizeThreshold(0.2f));
  instance->setDetail(0);
  EXPECT_TRUE(instance->drawSettings().fillsScreen);
  instance->setDetail(1);
  EXPECT_FALSE(instance->drawSettings().fillsScreen);
}

TEST(ShapeInstance, ObjectKeysComeFromTheWinningThreadOnlyForWhatItsKeysCarry) {
  ShapeResource fixture(
      "shape keys.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\nnode a root 0 0 0\n"
      "box flap a m size 1 1 1 size 2 2 2\nbox lamp a m size 1 1 1 hidden\n"
      "sequence first once 1 priority 1\nsequence second once 1 priority 2\n"
      "frame flap first 0 1\nshow flap second 0 0\nframe flap second 0.5 0\n"
      "show lamp second 0 1\n");
  const int32_t a = fixture.node("a");
  for (bool firstCreatedFirst : {true, false}) {
    SCOPED_TRACE(firstCreatedFirst);
    auto instance = fixture.instance();
    auto* flap = instancetest::objectOn(*instance, a, 0);
    auto* lamp = instancetest::objectOn(*instance, a, 1);
    ASSERT_TRUE(flap && lamp);
    EXPECT_FALSE(lamp->visible);  // hidden until a key shows it
    Thread* t1 = instance->createThread();
    Thread* t2 = instance->createThread();
    Thread* first = firstCreatedFirst ? t1 : t2;
    Thread* second = firstCreatedFirst ? t2 : t1;
    first->selectSequence(0, 0, true);
    second->selectSequence(1, 0, true);
    instance->animate();
    EXPECT_EQ(flap->frame, 1);        // the winner's frame key
    EXPECT_FALSE(flap->visible);      // the winner carries no visibility: the other's key holds
    EXPECT_TRUE(lamp->visible);       // only the second thread keys the lamp
    instance->destroyThread(second);  // nothing shows the lamp any more
    instance->animate();
    EXPECT_FALSE(lamp->visible);
    EXPECT_TRUE(flap->visible);
    // An inactive object keeps what it had.
    lamp->active = false;
    lamp->visible = true;
    instance->destroyThread(first);
    instance->animate();
    EXPECT_TRUE(lamp->visible);
    EXPECT_EQ(flap->frame, 0);
  }
}

// body is hidden by its key; fin, its child, is not.
const char* const kHiddenParent =
    "shape hide.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
    "node body root 0 0 0\nnode fin body 0 0 5\n"
    "box body body m size 2 2 2\nbox fin fin m size 2 2 2\n"
    "sequence hide once 1\nkey body hide 0 hidden\n";

TEST(ShapeInstance, AHiddenNodeIsNeitherDrawnNorHitButItsVisibleChildIs) {
  ShapeResource fixture(kHiddenParent);
  auto instance = fixture.instance();
  SpyItem onBody, onFin;
  ASSERT_TRUE(instance->addPluginObject("body", &onBody, identity()));
  ASSERT_TRUE(instance->addPluginObject("fin", &onFin, identity()));
  instance->createThread()->selectSequence(0, 0, true);
  instance->animate();
  EXPECT_FALSE(instance->nodeInstance(fixture.node("body"))->visible);

  QZ::PerspectiveCamera camera(RectI(0, 0, 63, 47), RectF(-1, 0.75f, 1, -0.75f), 1, 100);
  QZ::RenderContext context(nullptr, &camera, nullptr);
  instance->render(context);
  EXPECT_EQ(onBody.drawn, 0);
  EXPECT_EQ(onFin.drawn, 1);
  EXPECT_EQ(camera.transformStack().depth(), 1);

  QZ::CollisionList list;
  EXPECT_FALSE(instance->collideLine(0, Point3F(-5, 0, 0), Point3F(5, 0, 0), nullptr, list, true));
  ASSERT_TRUE(instance->collideLine(0, Point3F(-5, 0, 5), Point3F(5, 0, 5), nullptr, list, true));
  EXPECT_EQ(list[0].object, fixture.object("fin"));
  std::vector<ShapeInstance::CollisionRecord> records;
  instance->collectObjects(0, records);
  ASSERT_EQ(records.size(), 1u);

  // Plug-in objects draw but never collide; removing one stops its drawing.
  EXPECT_TRUE(instance->removePluginObject("fin", &onFin));
  EXPECT_FALSE(instance->removePluginObject("fin", &onFin));
  instance->render(context);
  EXPECT_EQ(onFin.drawn, 1);
}

TEST(ShapeInstance, AnimateSkipsWorkUntilAThreadMovesOrTheDetailChanges) {
  ShapeResource fixture(
      "shape arm.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\nnode arm root 0 0 0\n"
      "box arm arm m size 1 1 1\nsequence lift once 1\n"
      "key arm lift 0\nkey arm lift 1 move 0 0 4\n");
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->setPosition(0.5f);
  instance->animate();
  const int32_t arm = fixture.node("arm");
  EXPECT_NEAR(instance->nodeTransform(arm).translation.z, 2, 1e-4f);
  // A transform written from outside survives a pass with nothing moved.
  const_cast<TMat3F&>(instance->nodeTransform(arm)).translation.z = 99;
  instance->animate();
  EXPECT_FLOAT_EQ(instance->nodeTransform(arm).translation.z, 99);
  thread->setPosition(1);
  instance->animate();
  EXPECT_NEAR(instance->nodeTransform(arm).translation.z, 4, 1e-4f);
  // No detail: nothing drawn or animated.
  instance->setDetail(ShapeInstance::kNoDetail);
  thread->setPosition(0);
  instance->animate();
  EXPECT_NEAR(instance->nodeTransform(arm).translation.z, 4, 1e-4f);
}

}  // namespace
