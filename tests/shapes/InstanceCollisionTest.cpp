// Collision queries of shape instances against brute-force answers over the triangles of the
// same posed instances, and what the queries leave in lists that already hold entries.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "InstanceTestSupport.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ObjectInstance.h"

namespace {

using instancetest::ShapeResource;
using QZ::CollisionList;
using QZ::ShapeInstance;
using Record = ShapeInstance::CollisionRecord;

// Five boxes on turned and moved nodes, and a sequence that swings three of them.
const char* const kBoxes =
    "shape boxes.qzs\nmaterial m colour 1 flat\nmaterial n colour 2 flat\n"
    "node root - 0 0 0\n"
    "node hull root 0 0 0 rot 0 0 20\nbox hull hull m size 4 2 1\n"
    "node wing hull 3 1 0 rot 15 0 0\nbox wing wing n size 3 1 0.3 at 1 0 0\n"
    "node tail hull -3 0 0.5\nbox tail tail m size 1 1 2\n"
    "node fin tail 0 0 1.5 rot 0 40 0\nbox fin fin n size 0.5 2 0.5\n"
    "node pod root 0 -4 -1\nbox pod pod m size 1.5 1.5 1.5\n"
    "sequence swing cyclic 1\n"
    "key wing swing 0\nkey wing swing 0.5 rot 60 0 0\n"
    "key fin swing 0\nkey fin swing 0.5 rot 0 0 90\n"
    "key pod swing 0\nkey pod swing 0.5 rot 30 30 0 move 1 1 0\n";

float distance(const Point3F& a, const Point3F& b) {
  const Point3F d = a - b;
  return std::sqrt(dotProduct(d, d));
}

Point3F cross(const Point3F& a, const Point3F& b) {
  Point3F out;
  return crossProduct(a, b, out);
}

// Möller and Trumbore, both sides: the segment's fraction at the triangle, or -1.
float segmentTriangle(const Point3F& s, const Point3F& e, const Point3F& a, const Point3F& b,
                      const Point3F& c) {
  const Point3F d = e - s, ab = b - a, ac = c - a;
  const Point3F p = cross(d, ac);
  const float det = dotProduct(ab, p);
  if (std::fabs(det) < 1e-9f) return -1;
  const Point3F t = s - a;
  const float u = dotProduct(t, p) / det;
  if (u < 0 || u > 1) return -1;
  const Point3F q = cross(t, ab);
  const float v = dotProduct(d, q) / det;
  if (v < 0 || u + v > 1) return -1;
  const float f = dotProduct(ac, q) / det;
  return f >= 0 && f <= 1 ? f : -1;
}

// The closest point of triangle abc to p (Ericson's regions).
Point3F closestOnTriangle(const Point3F& p, const Point3F& a, const Point3F& b, const Point3F& c) {
  const Point3F ab = b - a, ac = c - a, ap = p - a;
  const float d1 = dotProduct(ab, ap), d2 = dotProduct(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Point3F bp = p - b;
  const float d3 = dotProduct(ab, bp), d4 = dotProduct(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Point3F cp = p - c;
  const float d5 = dotProduct(ab, cp), d6 = dotProduct(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// The triangles of each visible object of detail 0, in the instance's frame.
struct Posed {
  std::vector<int32_t> objects;
  std::vector<QZ::TriangleSoup*> soups;
  ~Posed() {
    for (auto* s : soups) delete s;
  }
};

void pose(ShapeInstance& instance, Posed& out) {
  std::vector<Record> records;
  instance.collectObjects(0, records);
  for (Record& r : records) {
    auto* soup = new QZ::TriangleSoup;
    r.object->appendGeometry(instance, r.objectWorld, *soup);
    out.soups.push_back(soup);
    out.objects.push_back(
        dynamic_cast<ShapeInstance::ShapeObjectInstance*>(r.object)->objectIndex());
  }
}

template <typename Each>
void forTriangles(const QZ::TriangleSoup& soup, Each&& each) {
  for (std::ptrdiff_t i = 0; i < soup.faces.count(); ++i) {
    const auto& f = *soup.faces.at(i);
    each(*soup.vertices.at(f.a), *soup.vertices.at(f.b), *soup.vertices.at(f.c));
  }
}

Point3F onSphere(std::mt19937& random, float radius) {
  std::normal_distribution<float> n;
  Point3F p(n(random), n(random), n(random));
  return p.normalize() * radius;
}

TMat3F randomPlacement(std::mt19937& random) {
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f), move(-20, 20);
  return TMat3F(EulerF(angle(random), angle(random), angle(random)),
                Point3F(move(random), move(random), move(random)));
}

class InstanceCollision : public ::testing::Test {
 protected:
  ShapeResource fixture{kBoxes};
  std::mt19937 random{20240611};

  // A new instance posed at a random place of its sequence.
  std::unique_ptr<ShapeInstance> posedInstance() {
    auto instance = fixture.instance();
    instance->createThread()->setPosition(std::uniform_real_distribution<float>(0, 1)(random));
    instance->animate();
    return instance;
  }
};

TEST_F(InstanceCollision, ExactLinesFindTheNearestFaceOfAnyObject) {
  int hits = 0;
  for (int trial = 0; trial < 300; ++trial) {
    auto instance = posedInstance();
    Posed posed;
    pose(*instance, posed);
    // Segments from outside every box, through the middle, given in a caller's frame.
    const Point3F s = onSphere(random, 15), e = onSphere(random, 3) - s;
    float best = 2;
    int32_t bestObject = -1;
    for (size_t o = 0; o < posed.soups.size(); ++o) {
      forTriangles(*posed.soups[o], [&](const Point3F& a, const Point3F& b, const Point3F& c) {
        const float t = segmentTriangle(s, e, a, b, c);
        if (t >= 0 && t < best) best = t, bestObject = posed.objects[o];
      });
    }
    const TMat3F toInstance = randomPlacement(random);
    TMat3F fromInstance = toInstance;
    fromInstance.inverse();
    Point3F cs, ce;
    mulPointByMatrix(s, fromInstance, cs);
    mulPointByMatrix(e, fromInstance, ce);
    CollisionList list;
    const bool hit = instance->collideLine(0, cs, ce, &toInstance, list, true);
    ASSERT_EQ(hit, bestObject >= 0) << trial;
    CollisionList quick;
    const bool coarse = instance->collideLine(0, cs, ce, &toInstance, quick, false);
    if (!hit) continue;
    ++hits;
    EXPECT_TRUE(coarse);  // a face hit is always inside a box
    ASSERT_EQ(list.count(), 1);
    EXPECT_NEAR(list[0].fraction, best, 1e-4f) << trial;
    EXPECT_EQ(list[0].object, bestObject) << trial;
    instancetest::expectPoint(list[0].point, s + (e - s) * best, 1e-3f);
    EXPECT_NEAR(dotProduct(list[0].normal, list[0].normal), 1, 1e-4f);
    EXPECT_LT(dotProduct(list[0].normal, e - s), 0);  // the face turned towards the segment
  }
  EXPECT_GT(hits, 50);
}

TEST_F(InstanceCollision, ExactSpheresReportTheFacesWithinTheirRadius) {
  int touching = 0;
  for (int trial = 0; trial < 300; ++trial) {
    auto instance = posedInstance();
    Posed posed;
    pose(*instance, posed);
    const Point3F centre = onSphere(random, std::uniform_real_distribution<float>(0, 6)(random));
    const float radius = std::uniform_real_distribution<float>(0.2f, 2.5f)(random);
    bool reference = false, nearEdge = false;
    for (auto* soup : posed.soups) {
      forTriangles(*soup, [&](const Point3F& a, const Point3F& b, const Point3F& c) {
        const float d = distance(closestOnTriangle(centre, a, b, c), centre);
        reference = reference || d < radius;
        nearEdge = nearEdge || std::fabs(d - radius) < 1e-3f;
      });
    }
    if (nearEdge) continue;
    CollisionList list;
    list.append()->object = 77;  // an earlier answer of the caller's
    const bool hit = instance->collideSphere(0, centre, radius, nullptr, list, true);
    // A centre inside a box is in front of no face: no contact, as the brute force agrees only
    // for centres outside.
    bool inside = false;
    for (auto* soup : posed.soups) {
      bool allBehind = true;
      forTriangles(*soup, [&](const Point3F& a, const Point3F& b, const Point3F& c) {
        allBehind = allBehind && dotProduct(cross(b - c, a - c), centre - c) < 0;
      });
      inside = inside || allBehind;
    }
    if (inside) continue;
    ASSERT_EQ(hit, reference) << trial;
    EXPECT_EQ(list[0].object, 77);
    EXPECT_EQ(list.count() > 1, hit);
    for (int32_t i = 1; i < list.count(); ++i)
      EXPECT_LT(distance(list[i].point, centre), radius + 1e-3f);
    touching += hit;
  }
  EXPECT_GT(touching, 30);
}

TEST_F(InstanceCollision, AQueryThatFindsNoFaceKeepsTheCallersEarlierEntries) {
  auto instance = posedInstance();
  CollisionList list;
  for (int i = 0; i < 2; ++i) list.append()->object = 40 + i;
  const TMat3F none = [] {
    TMat3F m;
    m.identity();
    return m;
  }();
  // Far past every box: nothing at all.
  EXPECT_FALSE(
      instance->collideLine(0, Point3F(100, 100, 0), Point3F(100, 120, 0), nullptr, list, true));
  EXPECT_FALSE(
      instance->collideTube(0, Point3F(100, 100, 0), Point3F(100, 120, 0), 1, none, list, true));
  EXPECT_FALSE(instance->collideSphere(0, Point3F(100, 0, 0), 1, nullptr, list, false));
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[1].object, 41);
  // Straight through the hull: one entry more.
  EXPECT_TRUE(
      instance->collideTube(0, Point3F(0, 0, 20), Point3F(0, 0, -20), 0.1f, none, list, true));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list[0].object, 40);
  EXPECT_EQ(list[2].object, fixture.object("hull"));
}

TEST_F(InstanceCollision, QuickLinesAnswerTheFirstObjectInWalkOrder) {
  // Two boxes on one line, the farther one first in walk order (a node's children are walked
  // last defined first).
  ShapeResource two(
      "shape two.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "node body root 0 0 0\nnode near body -10 0 0\nnode far body 10 0 0\n"
      "box far far m size 1 1 1\nbox near near m size 1 1 1\n");
  auto instance = two.instance();
  CollisionList exact, quick;
  ASSERT_TRUE(
      instance->collideLine(0, Point3F(-20, 0, 0), Point3F(20, 0, 0), nullptr, exact, true));
  ASSERT_TRUE(
      instance->collideLine(0, Point3F(-20, 0, 0), Point3F(20, 0, 0), nullptr, quick, false));
  EXPECT_EQ(exact[0].object, two.object("near"));
  EXPECT_NEAR(exact[0].fraction, 9.5f / 40, 1e-5f);
  EXPECT_EQ(quick[0].object, two.object("far"));
}

TEST_F(InstanceCollision, QuickSpheresGiveAnEntryPerBoxFaceTheyPokeThrough) {
  ShapeResource one(
      "shape one.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "node body root 0 0 0 rot 0 0 90\nbox body body m size 4 4 4\n");
  auto instance = one.instance();
  struct Case {
    Point3F centre;
    float radius;
    int entries;
  };
  for (const Case& c : {Case{{0, 0, 0}, 1, 0}, Case{{1.5f, 1.5f, 0}, 1, 2},
                        Case{{1.5f, 1.5f, 1.5f}, 1, 3}, Case{{0, 1.5f, 0}, 1, 1}}) {
    CollisionList list;
    EXPECT_EQ(instance->collideSphere(0, c.centre, c.radius, nullptr, list, false), c.entries > 0);
    ASSERT_EQ(list.count(), c.entries);
    // The normals point out of the box towards the centre, in the instance's frame.
    for (int32_t i = 0; i < list.count(); ++i) EXPECT_GT(dotProduct(list[i].normal, c.centre), 0);
  }
}

TEST_F(InstanceCollision, BoxPlaneAndShapeQueriesAnswerPerObject) {
  ShapeResource one(
      "shape one.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "node a root 0 0 0\nbox a a m size 2 2 2\nnode b root 10 0 0\nbox b b m size 2 2 2\n");
  auto instance = one.instance();
  auto other = one.instance();
  const float half[3] = {0.5f, 0.5f, 0.5f};
  struct Case {
    Point3F at;
    std::vector<int32_t> objects;
  };
  for (const Case& c : {Case{{0, 0, 1.2f}, {0}}, Case{{10, 1.4f, 0}, {1}}, Case{{5, 0, 0}, {}}}) {
    CollisionList list;
    list.append();  // emptied first
    const TMat3F place(EulerF(0.3f, 0.2f, 0.1f), c.at);
    EXPECT_EQ(instance->collideBox(0, half, place, list), !c.objects.empty());
    ASSERT_EQ(list.count(), int32_t(c.objects.size()));
    for (size_t i = 0; i < c.objects.size(); ++i) EXPECT_EQ(list[int32_t(i)].object, c.objects[i]);
  }
  // The plane z = 0.5 cuts both boxes; exact answers give their deepest corners.
  CollisionList plane;
  EXPECT_TRUE(instance->collidePlane(0, Point3F(0, 0, 1), 0.5f, nullptr, plane, true));
  ASSERT_EQ(plane.count(), 2);
  EXPECT_NEAR(plane[0].depth, 1.5f, 1e-4f);
  EXPECT_NEAR(plane[0].point.z, -1, 1e-4f);
  EXPECT_FALSE(instance->collidePlane(0, Point3F(0, 0, 1), -5, nullptr, plane, true));
  // The other instance 1.5 above: box a touches a, and b touches b.
  CollisionList pairs;
  const TMat3F above(EulerF(0, 0, 0), Point3F(0, 0, 1.5f));
  EXPECT_TRUE(instance->collideShape(0, 0, *other, above, pairs));
  EXPECT_EQ(pairs.count(), 2);
  for (int32_t i = 0; i < pairs.count(); ++i) EXPECT_EQ(pairs[i].object, pairs[i].face);
  // An instance against itself, moved: the same pairs.
  EXPECT_TRUE(instance->collideShape(0, 0, *instance, above, pairs));
  EXPECT_EQ(pairs.count(), 2);
  const TMat3F away(EulerF(0, 0, 0), Point3F(0, 0, 30));
  EXPECT_FALSE(instance->collideShape(0, 0, *other, away, pairs));
  EXPECT_EQ(pairs.count(), 0);
}

// The box test of one object, with the box already in the object's frame: what the mesh answers,
// and nothing while the object is hidden.
TEST(ObjectInstance, ALocalBoxTestIsTheMeshsWhileTheObjectIsVisible) {
  ShapeResource one(
      "shape one.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "node a root 0 0 0\nbox a a m size 2 2 2\n");
  auto instance = one.instance();
  auto& object = *instance->nodeInstance(one.node("a"))->objects.at(0);
  auto& shaped = dynamic_cast<ShapeInstance::ShapeObjectInstance&>(object);
  const float half[3] = {0.5f, 0.5f, 0.5f};
  auto test = [&](float z) {
    TMat3F place(EulerF(0, 0, 0.3f), Point3F(0, 0, z));
    float overlapsThis[3], overlapsOther[3];
    return object.testBoxLocal(place, half, overlapsThis, overlapsOther);
  };
  EXPECT_TRUE(test(1.2f));
  EXPECT_TRUE(test(-1.2f));
  EXPECT_FALSE(test(1.8f));
  shaped.visible = false;
  EXPECT_FALSE(test(0.0f));
  QZ::InertObjectInstance inert;
  TMat3F place(EulerF(0, 0, 0), Point3F(0, 0, 0));
  float a[3], b[3];
  EXPECT_FALSE(inert.testBoxLocal(place, half, a, b));
}

}  // namespace
