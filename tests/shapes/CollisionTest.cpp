#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "ShapeTestSupport.h"
#include "shapes/UnitNormalTable.h"
#include "shapes/collision/BoundingBox.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/collision/Geometry.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace {

using QZ::CelAnimMesh;
using QZ::CollisionList;
using namespace shapetest;

const Point3F kLo(0, 0, 0), kHi(10, 10, 10);

TEST(BoxTests, FindWhereASegmentEntersABox) {
  struct Case {
    const char* what;
    Point3F start, end;
    bool hit;
    float fraction;
  };
  const Case cases[] = {
      {"through the minimum x face", {-10, 5, 5}, {10, 5, 5}, true, 0.5f},
      {"through the maximum z face", {5, 5, 30}, {5, 5, 0}, true, 2.0f / 3.0f},
      {"starting inside", {5, 5, 5}, {50, 5, 5}, true, 0.0f},
      {"stopping short", {-10, 5, 5}, {-1, 5, 5}, false, 0.0f},
      {"passing beside", {-10, 15, 5}, {20, 15, 5}, false, 0.0f},
      {"grazing an edge", {-10, 10, 5}, {20, 10, 5}, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float fraction = -1;
    EXPECT_EQ(QZ::segmentHitsBox(c.start, c.end, kLo, kHi, &fraction), c.hit);
    if (c.hit) {
      EXPECT_NEAR(fraction, c.fraction, 1e-6f);
    }
  }
  float fraction = -1;
  EXPECT_TRUE(
      QZ::segmentHitsGrownBox(2, Point3F(-10, 11, 5), Point3F(20, 11, 5), kLo, kHi, &fraction));
  EXPECT_NEAR(fraction, 8.0f / 30.0f, 1e-6f);
  float d2 = 0;
  EXPECT_TRUE(QZ::sphereBoxDistance(4.01f, Point3F(12, 5, 5), kLo, kHi, &d2));
  EXPECT_FLOAT_EQ(d2, 4.0f);
  EXPECT_FALSE(QZ::sphereBoxDistance(4.0f, Point3F(12, 5, 5), kLo, kHi, &d2));
}

TMat3F placed(float angleZ, const Point3F& at) {
  TMat3F m;
  m.identity();
  const float c = std::cos(angleZ), s = std::sin(angleZ);
  m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = -s, m.m[1][1] = c;
  m.translation = at;
  m.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  return m;
}

TEST(BoxTests, SeparateOrientedBoxesOnTheirAxes) {
  const float unit[3] = {1, 1, 1};
  float a[3], b[3];
  EXPECT_TRUE(QZ::orientedBoxesOverlap(unit, unit, placed(0, {2.0f, 0, 0}), a, b));
  EXPECT_NEAR(a[0], 0.0f, 1e-6f);  // face to face
  EXPECT_NEAR(a[1], 2.0f, 1e-6f);
  EXPECT_FALSE(QZ::orientedBoxesOverlap(unit, unit, placed(0, {2.01f, 0, 0}), a, b));
  // Turned 45 degrees, the other cube reaches sqrt(2) towards this one.
  EXPECT_TRUE(QZ::orientedBoxesOverlap(unit, unit, placed(float(M_PI / 4), {2.3f, 0, 0}), a, b));
  EXPECT_FALSE(QZ::orientedBoxesOverlap(unit, unit, placed(float(M_PI / 4), {2.5f, 0, 0}), a, b));
  // Separated only along a cross axis: two long thin boxes crossing at a distance diagonally.
  const float rod[3] = {5, 0.1f, 0.1f};
  TMat3F crossing = placed(float(M_PI / 2), {0, 0, 0.3f});
  EXPECT_FALSE(QZ::orientedBoxesOverlap(rod, rod, crossing, a, b));
  crossing.translation.z = 0.15f;
  EXPECT_TRUE(QZ::orientedBoxesOverlap(rod, rod, crossing, a, b));
}

TEST(BoxTests, TestTheFrameBoxOfAMesh) {
  std::unique_ptr<CelAnimMesh> mesh(makeMesh({{{0, 0, 0, 0}, {10, 10, 10, 0}, {1, 1, 1, 0}}},
                                             {face(0, 1, 2)}, Point3F(1, 1, 1),
                                             Point3F(100, 0, 0)));
  float fraction = -1;
  EXPECT_TRUE(mesh->lineHitsBox(0, Point3F(90, 5, 5), Point3F(110, 5, 5), &fraction));
  EXPECT_NEAR(fraction, 0.5f, 1e-6f);
  EXPECT_TRUE(mesh->sphereTouchesBox(0, Point3F(111, 5, 5), 1.5f));
  EXPECT_FALSE(mesh->sphereTouchesBox(0, Point3F(112, 5, 5), 1.5f));
  EXPECT_TRUE(mesh->planeTouchesBox(0, Point3F(1, 0, 0), 109.0f));   // the plane x = 109 cuts it
  EXPECT_FALSE(mesh->planeTouchesBox(0, Point3F(1, 0, 0), 90.0f));   // all in front of x = 90
  EXPECT_TRUE(mesh->planeTouchesBox(0, Point3F(-1, 0, 0), -90.0f));  // all behind it
  const float unit[3] = {1, 1, 1};
  float a[3], b[3];
  TMat3F other = placed(0, {110.5f, 5, 5});
  EXPECT_TRUE(mesh->boxTouchesBox(0, other, unit, a, b));
  EXPECT_NEAR(other.translation.x, 5.5f, 1e-5f);  // now relative to the box centre
  EXPECT_NEAR(a[0], 0.5f, 1e-5f);
  other = placed(0, {116.5f, 5, 5});
  EXPECT_FALSE(mesh->boxTouchesBox(0, other, unit, a, b));
}

// One square face pair in the plane z = 0 (normal +z by the winding), inside a box frame.
std::unique_ptr<CelAnimMesh> floorMesh() {
  return std::unique_ptr<CelAnimMesh>(makeMesh(
      {{{0, 0, 0, 0}, {10, 10, 1, 0}, {0, 0, 0, 1}, {10, 0, 0, 2}, {10, 10, 0, 3}, {0, 10, 0, 4}}},
      {face(4, 3, 2, 5), face(5, 4, 2, 6)}));
}

TEST(FaceTests, LineHitsOnlyFacesMetAfterTheBoxEntry) {
  std::unique_ptr<CelAnimMesh> mesh = floorMesh();
  // The segment from z = 8.5 to z = -1.5 crosses the floor at 0.85 of its length.
  const Point3F start(3, 2, 8.5f), end(3, 2, -1.5f);
  CollisionList::Entry entry{};
  entry.fraction = 1.0f;
  EXPECT_FALSE(mesh->lineHitsFaces(0, start, end, entry, 1.0f));  // 0.85 is not above 0.9
  ASSERT_TRUE(mesh->lineHitsFaces(0, start, end, entry, 0.9f));
  EXPECT_NEAR(entry.fraction, 0.85f, 1e-6f);
  EXPECT_EQ(entry.face, 0);
  EXPECT_EQ(entry.material, 5u);
  EXPECT_GT(entry.normal.z, 0);
  // From below, the face turns its back and is not hit.
  entry.fraction = 1.0f;
  EXPECT_FALSE(mesh->lineHitsFaces(0, Point3F(3, 2, -5), Point3F(3, 2, 5), entry, 0.0f));
}

// The nearest front face along a segment, by a plain ray-triangle intersection.
float referenceLineHit(const CelAnimMesh& mesh, const Point3F& s, const Point3F& e, float best,
                       float boxFraction, int32_t* face) {
  *face = -1;
  const Point3F d = e - s;
  for (std::ptrdiff_t i = 0; i < mesh.faces.count(); ++i) {
    const CelAnimMesh::Face& f = *mesh.faces.at(i);
    const Point3F a = mesh.vertex(0, f.a), b = mesh.vertex(0, f.b), c = mesh.vertex(0, f.c);
    const Point3F n = QZ::cross(b - c, a - c);
    if (!(dotProduct(n, d) < 0)) continue;
    // Moeller-Trumbore.
    const Point3F e1 = b - a, e2 = c - a, p = QZ::cross(d, e2);
    const float det = dotProduct(e1, p);
    const Point3F tv = s - a;
    const float u = dotProduct(tv, p) / det;
    const Point3F q = QZ::cross(tv, e1);
    const float v = dotProduct(d, q) / det;
    const float t = dotProduct(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1) continue;
    if (t > 0.9f * boxFraction && t <= best) {
      best = t;
      *face = int32_t(i);
    }
  }
  return best;
}

// A random closed-ish mesh of random triangles inside a 40-unit box.
std::unique_ptr<CelAnimMesh> randomMesh(std::mt19937& rng, int vertices, int faceCount) {
  std::uniform_int_distribution<int> byte(0, 255), index(2, vertices + 1);
  std::vector<CelAnimMesh::PackedVertex> frame = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  for (int i = 0; i < vertices; ++i)
    frame.push_back({uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), 0});
  std::vector<CelAnimMesh::Face> faces;
  for (int i = 0; i < faceCount; ++i) {
    int a = index(rng), b = index(rng), c = index(rng);
    if (a == b || b == c || a == c) continue;
    faces.push_back(face(a, b, c, i));
  }
  return std::unique_ptr<CelAnimMesh>(
      makeMesh({frame}, faces, Point3F(0.16f, 0.16f, 0.16f), Point3F(-20, -20, -20)));
}

Point3F randomPoint(std::mt19937& rng, float extent) {
  std::uniform_real_distribution<float> at(-extent, extent);
  return Point3F(at(rng), at(rng), at(rng));
}

TEST(FaceTests, LineHitsAgreeWithABruteForceReferenceOnRandomMeshes) {
  std::mt19937 rng(4106);
  int hits = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::unique_ptr<CelAnimMesh> mesh = randomMesh(rng, 12, 16);
    const Point3F s = randomPoint(rng, 40), e = randomPoint(rng, 40);
    CollisionList::Entry entry{};
    entry.fraction = 1.0f;
    int32_t face = -1;
    const float expected = referenceLineHit(*mesh, s, e, 1.0f, 0.0f, &face);
    const bool hit = mesh->lineHitsFaces(0, s, e, entry, 0.0f);
    ASSERT_EQ(hit, face >= 0) << trial;
    if (!hit) continue;
    ++hits;
    EXPECT_EQ(entry.face, face) << trial;
    EXPECT_NEAR(entry.fraction, expected, 1e-4f) << trial;
  }
  EXPECT_GT(hits, 30);  // the random cases do reach the faces
}

TEST(FaceTests, DeepestVertexBehindAPlaneSkipsTheBoxCorners) {
  // Corner vertex 0 lies deepest below z = 5, then vertex 3.
  std::unique_ptr<CelAnimMesh> mesh(
      makeMesh({{{0, 0, 0, 0}, {10, 10, 10, 0}, {1, 1, 8, 7}, {2, 2, 3, 9}, {3, 3, 4, 11}}},
               {face(2, 3, 4)}));
  CollisionList::Entry entry{};
  entry.depth = 99;
  ASSERT_TRUE(mesh->planeDeepestVertex(0, Point3F(0, 0, 1), 5.0f, entry));
  EXPECT_FLOAT_EQ(entry.depth, 2.0f);
  EXPECT_FLOAT_EQ(entry.point.z, 3.0f);
  EXPECT_FLOAT_EQ(entry.normal.x, kUnitNormalTable[9].x);
  EXPECT_FALSE(mesh->planeDeepestVertex(0, Point3F(0, 0, 1), 1.0f, entry));
  EXPECT_EQ(entry.depth, 0.0f);  // reset even without a vertex
}

TEST(FaceTests, SphereTouchesAFaceInsideOrByAnEdge) {
  std::unique_ptr<CelAnimMesh> mesh = floorMesh();
  CollisionList list;
  ASSERT_TRUE(mesh->sphereTouchesFaces(0, Point3F(7, 2, 0.5f), 1.0f, list));
  ASSERT_EQ(list.count(), 1);
  EXPECT_FLOAT_EQ(list[0].depth, 0.5f);
  EXPECT_FLOAT_EQ(list[0].point.z, 0.0f);
  EXPECT_NEAR(list[0].normal.z, 1.0f, 1e-6f);  // normalised
  // Beyond the floor's side x = 10, reaching it only over the edge.
  list.clear();
  ASSERT_TRUE(mesh->sphereTouchesFaces(0, Point3F(10.5f, 5, 0.5f), 1.0f, list));
  EXPECT_NEAR(list[0].point.x, 10.0f, 1e-5f);
  list.clear();
  EXPECT_FALSE(mesh->sphereTouchesFaces(0, Point3F(11.0f, 5, 0.5f), 1.0f, list));
  EXPECT_FALSE(mesh->sphereTouchesFaces(0, Point3F(5, 5, -0.5f), 1.0f, list));  // behind
}

TEST(CollisionList, GrowsBeyondItsFirstBlock) {
  CollisionList list;
  EXPECT_EQ(list.capacity(), 23);
  for (int i = 0; i < 60; ++i) {
    CollisionList::Entry* entry = list.append();
    ASSERT_NE(entry, nullptr);
    entry->face = i;
  }
  EXPECT_GE(list.capacity(), 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(list[i].face, i);
}

TEST(CollisionList, TheNearestEntryIsTheFirstOfTheLeastFraction) {
  CollisionList list;
  EXPECT_EQ(list.nearest(), -1);
  for (float fraction : {0.7f, 0.2f, 0.9f, 0.2f}) list.append()->fraction = fraction;
  EXPECT_EQ(list.nearest(), 1);
}

// The distance from a point to a triangle.
float distanceToTriangle(const Point3F& p, const Point3F& a, const Point3F& b, const Point3F& c) {
  const Point3F n = QZ::cross(b - a, c - a);
  const float n2 = dotProduct(n, n);
  const float h = dotProduct(p - a, n) / n2;
  const Point3F q = p - n * h;
  if (n2 > 0 && QZ::pointInTriangle(q, n, a, b, c)) return std::sqrt(dotProduct(p - q, p - q));
  auto toSegment = [&](const Point3F& u, const Point3F& v) {
    const Point3F d = v - u;
    float t = dotProduct(p - u, d) / dotProduct(d, d);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const Point3F o = u + d * t;
    return std::sqrt(dotProduct(p - o, p - o));
  };
  return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

TEST(SweptSphere, HitsFaceInteriorsAndEdgesAndFindsNothingWithoutLength) {
  std::unique_ptr<CelAnimMesh> mesh = floorMesh();
  CollisionList::Entry entry{};
  entry.fraction = 1.0f;
  ASSERT_TRUE(mesh->sweptSphereHitsFaces(0, Point3F(3, 2, 10), Point3F(3, 2, -10), 1.0f, entry));
  EXPECT_NEAR(entry.fraction, 0.5f, 1e-5f);  // the axis reaches the plane
  EXPECT_NEAR(entry.point.z, 0.0f, 1e-5f);
  // Falling beside the floor's x = 10 side, closer than the radius: an edge contact, placed where
  // the axis passes the edge.
  entry.fraction = 1.0f;
  ASSERT_TRUE(
      mesh->sweptSphereHitsFaces(0, Point3F(10.5f, 5, 10), Point3F(10.5f, 5, -10), 1.0f, entry));
  EXPECT_NEAR(entry.fraction, 0.5f, 1e-5f);
  EXPECT_NEAR(entry.point.x, 10.0f, 1e-5f);
  EXPECT_GT(entry.normal.z, 0);
  entry.fraction = 1.0f;
  EXPECT_FALSE(mesh->sweptSphereHitsFaces(0, Point3F(12, 5, 10), Point3F(12, 5, -10), 1.0f, entry));
  // A sphere that does not move has no direction to sweep along.
  EXPECT_FALSE(
      mesh->sweptSphereHitsFaces(0, Point3F(5, 5, 0.5f), Point3F(5, 5, 0.5f), 1.0f, entry));
  EXPECT_EQ(entry.fraction, 1.0f);
}

TEST(SweptSphere, AgreesWithSampledDistancesOnRandomMeshes) {
  std::mt19937 rng(2020);
  const float r = 1.5f;
  int hits = 0, misses = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::unique_ptr<CelAnimMesh> mesh = randomMesh(rng, 10, 12);
    const Point3F s = randomPoint(rng, 40), e = randomPoint(rng, 40);
    CollisionList::Entry entry{};
    entry.fraction = 1.0f;
    const bool hit = mesh->sweptSphereHitsFaces(0, s, e, r, entry);
    // The smallest distance from the swept centre to any face, sampled along the segment.
    auto distanceAt = [&](float t) {
      float best = 1e30f;
      const Point3F p = s + (e - s) * t;
      for (std::ptrdiff_t i = 0; i < mesh->faces.count(); ++i) {
        const CelAnimMesh::Face& f = *mesh->faces.at(i);
        best = std::min(best, distanceToTriangle(p, mesh->vertex(0, f.a), mesh->vertex(0, f.b),
                                                 mesh->vertex(0, f.c)));
      }
      return best;
    };
    // The smallest distance from the middle of the sweep to any face's edge.
    float closestEdge = 1e30f;
    for (int k = 20; k <= 380; ++k) {
      const Point3F p = s + (e - s) * (k / 400.0f);
      for (std::ptrdiff_t i = 0; i < mesh->faces.count(); ++i) {
        const CelAnimMesh::Face& f = *mesh->faces.at(i);
        const Point3F v[3] = {mesh->vertex(0, f.a), mesh->vertex(0, f.b), mesh->vertex(0, f.c)};
        for (int j = 0; j < 3; ++j) {
          const Point3F d = v[(j + 1) % 3] - v[j];
          float t = dotProduct(p - v[j], d) / dotProduct(d, d);
          t = t < 0 ? 0 : t > 1 ? 1 : t;
          const Point3F o = v[j] + d * t;
          closestEdge = std::min(closestEdge, std::sqrt(dotProduct(p - o, p - o)));
        }
      }
    }
    if (hit) {
      ++hits;
      EXPECT_GE(entry.fraction, 0.0f) << trial;
      EXPECT_LE(entry.fraction, 1.0f) << trial;
      // At the contact the sphere reaches a face (the edge test's chord is approximate).
      EXPECT_LE(distanceAt(entry.fraction), 1.2f * r) << trial;
    } else {
      ++misses;
      // A sweep that passes through a face from its front is always found; this one did not.
      int32_t face = -1;
      referenceLineHit(*mesh, s, e, 1.0f, 0.0f, &face);
      EXPECT_EQ(face, -1) << trial;
      // Nor does it miss an edge it passes well inside the radius of.
      EXPECT_GT(closestEdge, 0.5f * r) << trial;
    }
  }
  EXPECT_GT(hits, 20);
  EXPECT_GT(misses, 20);
}

}  // namespace

namespace {

QZ::BoundingBox boxAt(const Point3F& lo, const Point3F& hi) {
  QZ::BoundingBox b;
  b.boxMin = lo;
  b.boxMax = hi;
  b.sphereCentre = (lo + hi) * 0.5f;
  b.sphereRadius = (hi - lo).len() * 0.5f;
  return b;
}

TEST(BoundingBox, RejectsOnlyWhatLiesBeyondOneFace) {
  const QZ::BoundingBox box = boxAt(Point3F(0, 0, 0), Point3F(10, 10, 10));
  TMat3F none;
  none.identity();
  EXPECT_EQ(box.outcode(Point3F(-1, 5, 11)), QZ::BoundingBox::kBelowX | QZ::BoundingBox::kAboveZ);
  EXPECT_TRUE(box.segmentTest(none, Point3F(-5, 5, 5), Point3F(15, 5, 5)));    // crosses
  EXPECT_FALSE(box.segmentTest(none, Point3F(-5, 5, 5), Point3F(-1, 20, 5)));  // both below x
  const QZ::BoundingBox near = boxAt(Point3F(9, 9, 9), Point3F(12, 12, 12));
  const QZ::BoundingBox far = boxAt(Point3F(11, 0, 0), Point3F(12, 10, 10));
  EXPECT_TRUE(box.overlaps(none, near));
  EXPECT_FALSE(box.boxTest(none, far));
  // Placed by a transform: the far box moved 5 back along x reaches into this one.
  TMat3F back = none;
  back.translation = Point3F(-5, 0, 0);
  back.flags |= TMat3F::HasTranslation;
  EXPECT_TRUE(box.overlaps(back, far));
  QZ::BoundingBox remote = boxAt(Point3F(100, 100, 100), Point3F(101, 101, 101));
  EXPECT_FALSE(box.sphereTest(none, remote));
}

}  // namespace
