// Part instances: what a split moves out of the source, where the parts are drawn, and how the
// source gets its objects back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "InstanceTestSupport.h"
#include "RecordingSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/instance/PartInstance.h"
#include "shapes/render/RenderContext.h"

namespace {

using instancetest::ShapeResource;
using QZ::CollisionList;
using QZ::PartInstance;
using QZ::ShapeInstance;

// A wing with an aileron, a tip and a hidden lamp; a fuselage that stays.
const char* const kAircraft =
    "shape plane.qzs\nmaterial m colour 1 unshaded\nmaterial n colour 2 unshaded\n"
    "node root - 0 0 0\nnode body root 0 0 0\nbox body body m size 2 6 1.5\n"
    "node wing body 4 0 0 rot 0 5 0\nbox wing wing n size 6 2 0.3\n"
    "node aileron wing 0 -1.2 0\nbox aileron aileron m size 5 0.4 0.1\n"
    "node tip wing 3.5 0 0\nbox tip tip m size 1 1.5 0.2 at 0.2 0 0\n"
    "box lamp tip n size 0.2 0.2 0.2 hidden\n"
    "node gone body -4 0 0\nbox gone gone m size 1 1 1 hidden\n";

bool hits(ShapeInstance& instance, const Point3F& worldStart, const Point3F& worldEnd) {
  TMat3F toInstance = instance.getGroundTransform();
  toInstance.inverse();
  CollisionList list;
  return instance.collideLine(0, worldStart, worldEnd, &toInstance, list, true);
}

// Screen vertices of everything an instance draws, rounded and sorted.
using Drawn = std::vector<std::tuple<int, int>>;
Drawn drawn(std::vector<ShapeInstance*> instances) {
  shapetest::RecordingSurface surface(640, 480);
  QZ::PerspectiveCamera camera(RectI(0, 0, 639, 479), RectF(-1, 0.75f, 1, -0.75f), 1, 1000);
  camera.setTransform(TMat3F(EulerF(0.3f, 0, 0.2f), Point3F(0, 40, -5)));
  QZ::RenderContext context(&surface, &camera, nullptr);
  context.lock();
  for (ShapeInstance* i : instances) i->render(context);
  context.unlock();
  Drawn out;
  for (const auto& p : surface.polygons)
    for (const auto& v : p.vertices)
      out.emplace_back(int(std::lround(v.x * 20)), int(std::lround(v.y * 20)));
  std::sort(out.begin(), out.end());
  return out;
}

class Parts : public ::testing::Test {
 protected:
  ShapeResource fixture{kAircraft};
  std::unique_ptr<ShapeInstance> source = fixture.instance();
  PartInstance::Parts parts;

  ShapeInstance::NodeInstance* node(const char* name) {
    return source->nodeInstance(fixture.node(name));
  }
  void bank() { source->setGroundTransform(TMat3F(EulerF(0.2f, 0.6f, 1.1f), Point3F(3, -2, 7))); }
};

TEST_F(Parts, ADetachedSubtreeLeavesTheSourceUntilItsTreeIsActivatedAgain) {
  bank();
  PartInstance::detachNode(*source, node("wing"), parts, false, fixture.manager);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]->partCount(), 3);  // wing, aileron and tip; the lamp is hidden
  // A segment through the wing in the world: the source misses, the part hits.
  Point3F wingWorld;
  mulPointByMatrix(source->nodeTransform(fixture.node("wing")).translation,
                   source->getGroundTransform(), wingWorld);
  const Point3F up(0, 0, 20);
  EXPECT_FALSE(hits(*source, wingWorld + up, wingWorld - up));
  EXPECT_TRUE(hits(*parts[0], wingWorld + up, wingWorld - up));
  // The part's box is centred on its own origin.
  Point3F lo, hi;
  ASSERT_TRUE(parts[0]->getBounds(&lo, &hi));
  instancetest::expectPoint((lo + hi) * 0.5f, Point3F(0, 0, 0));

  for (int i = 0; i < source->nodeInstanceCount(); ++i)
    PartInstance::activateTree(source->nodeInstance(i), false);
  source->animate();
  EXPECT_TRUE(hits(*source, wingWorld + up, wingWorld - up));
  EXPECT_FALSE(instancetest::objectOn(*source, fixture.node("tip"), 1)->visible);  // the lamp
}

TEST_F(Parts, ADetachOfOnlyHiddenObjectsMakesNoPart) {
  PartInstance::detachNode(*source, node("gone"), parts, false, fixture.manager);
  EXPECT_TRUE(parts.empty());
  PartInstance::detachNode(*source, node("gone"), parts, true, fixture.manager);
  EXPECT_TRUE(parts.empty());
}

TEST_F(Parts, PartsOfABankedInstanceAreDrawnWhereTheirObjectsWere) {
  bank();
  const Drawn whole = drawn({source.get()});
  for (bool objectsApart : {false, true}) {
    SCOPED_TRACE(objectsApart);
    auto again = fixture.instance();
    again->setGroundTransform(source->getGroundTransform());
    PartInstance::detachNode(*again, again->nodeInstance(fixture.node("wing")), parts, objectsApart,
                             fixture.manager);
    ASSERT_EQ(parts.size(), objectsApart ? 2u : 1u);
    std::vector<ShapeInstance*> all = {again.get()};
    for (auto& p : parts) all.push_back(p.get());
    const Drawn split = drawn(all);
    ASSERT_EQ(split.size(), whole.size());
    int apart = 0;
    for (size_t i = 0; i < split.size(); ++i) {
      apart += std::abs(std::get<0>(split[i]) - std::get<0>(whole[i])) > 2 ||
               std::abs(std::get<1>(split[i]) - std::get<1>(whole[i])) > 2;
    }
    EXPECT_EQ(apart, 0);
  }
}

TEST_F(Parts, SplitsByObjectByStopNodeAndAtRandomRepeat) {
  PartInstance::explode(*source, node("wing"), parts, fixture.manager);
  EXPECT_EQ(parts.size(), 3u);
  for (auto& p : parts) EXPECT_EQ(p->partCount(), 1);

  auto fresh = fixture.instance();
  PartInstance::splitAt(*fresh, fresh->nodeInstance(fixture.node("body")),
                        fresh->nodeInstance(fixture.node("wing")), parts, true, fixture.manager);
  // body; the wing's own object; the aileron and the tip each starting a part.
  std::vector<int32_t> counts;
  for (auto& p : parts) counts.push_back(p->partCount());
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 1, 1}));

  auto split = [&](float keepTogether) {
    auto instance = fixture.instance();
    PartInstance::breakRandomly(*instance, instance->nodeInstance(fixture.node("body")),
                                keepTogether, parts, fixture.manager);
    std::vector<int32_t> out;
    for (auto& p : parts) out.push_back(p->partCount());
    return out;
  };
  EXPECT_EQ(split(0), (std::vector<int32_t>{4}));  // 0 <= every draw: all together
  PartInstance::reseedRandom();
  const std::vector<int32_t> first = split(0.5f);
  PartInstance::reseedRandom();
  EXPECT_EQ(split(0.5f), first);
  int32_t total = 0;
  for (int32_t n : first) total += n;
  EXPECT_EQ(total, 4);
}

TEST_F(Parts, APartGrowsByANodeCopyAndIsRecentred) {
  auto part = std::make_unique<PartInstance>(*source, fixture.manager);
  part->addNodeCopy(*source, node("tip"), fixture.manager);
  part->addNodeCopy(*source, node("aileron"), fixture.manager);
  EXPECT_EQ(part->partCount(), 2);
  part->recomputeBounds();
  Point3F lo, hi;
  ASSERT_TRUE(part->getBounds(&lo, &hi));
  instancetest::expectPoint((lo + hi) * 0.5f, Point3F(0, 0, 0));
  EXPECT_FALSE(drawn({part.get()}).empty());
  EXPECT_LT(drawn({source.get()}).size(), drawn({source.get(), part.get()}).size());
}

// A node standing for the same piece in another detail (its linked copy) goes with the node:
// a whole copy carries the chain and its objects, and a per-object part takes the linked node's
// object of the same index as its next detail, placed where it stood.
TEST_F(Parts, LinkedCopiesOfANodeGoWithItWholeAndPerObject) {
  node("tip")->linkedCopy = node("aileron");
  PartInstance::detachNode(*source, node("tip"), parts, false, fixture.manager);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0]->partCount(), 2);  // the tip, and the aileron by the chain
  // A part draws its root's children: the copies.
  ShapeInstance::NodeInstance* copy = parts[0]->getDetailRoot(0)->firstChild;
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->linkedCopy, nullptr);
  EXPECT_EQ(copy->linkedCopy->node, node("aileron")->node);
  EXPECT_EQ(copy->linkedCopy->objects.size(), 1u);
  EXPECT_EQ(copy->nextSibling, nullptr);  // a whole copy only links the chain
  auto* aileron =
      dynamic_cast<ShapeInstance::ShapeObjectInstance*>(node("aileron")->objects.at(0).get());
  ASSERT_NE(aileron, nullptr);
  EXPECT_FALSE(aileron->visible);

  auto fresh = fixture.instance();
  fresh->setGroundTransform(TMat3F(EulerF(0.2f, 0.6f, 1.1f), Point3F(3, -2, 7)));
  auto* tip = fresh->nodeInstance(fixture.node("tip"));
  auto* linked = fresh->nodeInstance(fixture.node("aileron"));
  tip->linkedCopy = linked;
  // Where the aileron's centre stands in the world before the split.
  TMat3F before;
  mulMatrix(*linked->world, fresh->getGroundTransform(), before);
  PartInstance::explode(*fresh, tip, parts, fixture.manager);
  ASSERT_EQ(parts.size(), 1u);  // the tip's box; its lamp is hidden
  EXPECT_EQ(parts[0]->partCount(), 2);
  ShapeInstance::NodeInstance* first = parts[0]->getDetailRoot(0)->firstChild;
  ASSERT_NE(first, nullptr);
  ShapeInstance::NodeInstance* second = first->nextSibling;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->linkedCopy, second);
  TMat3F after;
  mulMatrix(*second->world, parts[0]->getGroundTransform(), after);
  instancetest::expectPoint(after.translation, before.translation);
  EXPECT_FALSE(dynamic_cast<ShapeInstance::ShapeObjectInstance&>(*linked->objects.at(0)).visible);
}

}  // namespace
