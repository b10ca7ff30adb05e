// A default aircraft shape through a shape instance as the aircraft's display object uses it:
// control surfaces, gear and propeller moved by their threads, the right outer wing broken off
// into a part, and segments through the wing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Core/code/ResourceManager.h"
#include "InstanceTestSupport.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/instance/PartInstance.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace {

using QZ::CollisionList;
using QZ::PartInstance;
using QZ::ShapeInstance;

class DefaultAircraft : public testing::Test {
 protected:
  void SetUp() override {
    manager.setSearchPath((std::string(ULMARA_GAME_DIR) + "/data").c_str());
    resource = manager.lock("Bf109E.qzs");
    ASSERT_TRUE(resource != nullptr && resource->object != nullptr);
    shape = static_cast<const QZ::Shape*>(resource->object);
    instance = std::make_unique<ShapeInstance>(resource, manager);
    // Banked and moved, as in flight.
    instance->setGroundTransform(TMat3F(EulerF(0.1f, 0.5f, 0.3f), Point3F(100, 200, 300)));
  }
  void TearDown() override {
    parts.clear();
    instance.reset();
    manager.unlock(resource);
  }
  int32_t node(const char* name) const { return shape->findNode(name); }
  int32_t objectOf(const char* nodeName) const {
    for (int32_t i = 0; i < int32_t(shape->objects.count()); ++i)
      if (shape->objects.at(i)->node == node(nodeName)) return i;
    return -1;
  }
  // A point of a node's frame in the world.
  Point3F world(const ShapeInstance& i, const TMat3F& nodeWorld, const Point3F& p) const {
    Point3F inInstance, out;
    mulPointByMatrix(p, nodeWorld, inInstance);
    return mulPointByMatrix(inInstance, i.getGroundTransform(), out);
  }
  bool hit(ShapeInstance& i, const Point3F& from, const Point3F& to, CollisionList& list) {
    TMat3F toInstance = i.getGroundTransform();
    toInstance.inverse();
    list.clear();
    return i.collideLine(0, from, to, &toInstance, list, true);
  }

  ResourceManager manager;
  ResourceObject* resource = nullptr;
  const QZ::Shape* shape = nullptr;
  std::unique_ptr<ShapeInstance> instance;
  PartInstance::Parts parts;
};

TEST_F(DefaultAircraft, ThreadsMoveTheSurfacesAndASegmentFindsTheDetachedWingsTopFace) {
  // Ailerons, elevators and rudder deflected, the propeller turning, the gear retracted.
  for (int sequence : {0, 1, 2, 3, 4}) instance->createThread()->selectSequence(sequence, 0.9f);
  ShapeInstance::Thread* prop = instance->createThread();
  prop->selectSequence(8, 0);
  prop->advanceTime(0.02f);  // a quarter turn of the fastest propeller
  ShapeInstance::Thread* gear = instance->createThread();
  gear->selectSequence(9, 0);
  gear->advanceTime(2);
  instance->animate();
  const TMat3F& rest = instance->nodeTransform(node("A_RTAileron"));
  EXPECT_GT(std::fabs(rest.m[1][2]), 0.2f);  // turned about x by the aileron key
  EXPECT_NEAR(gear->position(), 1, 1e-6f);

  const int32_t wing = node("A_RTOuterWing");
  ASSERT_GE(wing, 0);
  const TMat3F wingWorld = instance->nodeTransform(wing);
  const Point3F above = world(*instance, wingWorld, Point3F(0.3f, 0.2f, 3));
  const Point3F below = world(*instance, wingWorld, Point3F(-0.3f, -0.2f, -3));
  CollisionList list;
  ASSERT_TRUE(hit(*instance, above, below, list));
  EXPECT_EQ(shape->objects.at(list[0].object)->node, wing);

  // Every level's pieces of the outer wing, its aileron and its tip go with it.
  int pieces = 0;
  for (const char* n : {"A_RTOuterWing", "A_RTAileron", "A_RTTipWing"})
    for (std::ptrdiff_t i = 0; i < shape->objects.count(); ++i)
      pieces += shape->objects.at(i)->node == node(n);
  PartInstance::detachNode(*instance, instance->nodeInstance(wing), parts, false, manager);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]->partCount(), pieces);
  EXPECT_FALSE(hit(*instance, above, below, list));
  ASSERT_TRUE(hit(*parts[0], above, below, list));
  const CollisionList::Entry& e = list[0];
  EXPECT_EQ(shape->objects.at(e.object)->node, wing);
  EXPECT_TRUE(shape->objects.at(e.object)->inDetail(0));  // the finest level is the one tested
  // On the wing's upper side, a little above the middle of the segment.
  EXPECT_GT(e.fraction, 0.45f);
  EXPECT_LT(e.fraction, 0.5f);
  // The face is the wing's upper side: its normal near the wing's up, turned into the part's
  // frame.
  Point3F up, upWorld, normalWorld;
  mulPointByRotation(Point3F(0, 0, 1), wingWorld, up);
  mulPointByRotation(up, instance->getGroundTransform(), upWorld);
  mulPointByRotation(e.normal, parts[0]->getGroundTransform(), normalWorld);
  EXPECT_GT(dotProduct(normalWorld, upWorld), 0.95f);
}

}  // namespace
