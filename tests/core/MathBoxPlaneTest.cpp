#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Core/code/Box.h"
#include "Core/code/Plane.h"
#include "tests/core/MathExpect.h"

namespace {

using mathtest::expectNear;

TEST(MathPlane, SegmentCrossingTable) {
  const PlaneF zPlane(Point3F(0, 0, 1), 0);
  const PlaneF raised(Point3F(0, 0, 1), -5);  // z = 5
  struct Case {
    PlaneF plane;
    Point3F a, b;
    bool crosses;
    Point3F at;
  } cases[] = {
      {zPlane, {0, 0, -1}, {0, 0, 1}, true, {0, 0, 0}},
      {zPlane, {0, 0, 1}, {0, 0, 2}, false, {}},         // t = -1
      {zPlane, {2, 2, 1}, {2, 2, 0}, true, {2, 2, 0}},   // ends on the plane: t = 1
      {zPlane, {1, 0, -2}, {1, 0, 0}, true, {1, 0, 0}},  // the same upwards
      {zPlane, {2, 2, 0}, {3, 3, 5}, true, {2, 2, 0}},   // starts on it: t = 0
      {zPlane, {0, 0, 1}, {5, 0, 1}, false, {}},         // parallel
      {zPlane, {0, 0, 3}, {0, 0, 1}, false, {}},         // would reach it beyond the end
      {raised, {1, 0, 0}, {1, 0, 10}, true, {1, 0, 5}},
      {raised, {4, 4, 9}, {0, 0, 1}, true, {2, 2, 5}},  // downwards: denominator negative
  };
  for (const Case& c : cases) {
    Point3F out(99, 99, 99);
    EXPECT_EQ(intersectLinePlane(c.plane, c.a, c.b, &out), c.crosses) << c.a.z << " " << c.b.z;
    if (c.crosses) expectNear(out, c.at);
  }
}

struct SplitResult {
  std::vector<Point3F> front, back;
  bool cut;
};

SplitResult split(const PlaneF& plane, std::vector<Point3F> points, int32_t room = 16) {
  std::vector<Point3F> f(room), b(room);
  PolygonF poly{int32_t(points.size()), points.data(), int32_t(points.size())};
  PolygonF front{-1, f.data(), room}, back{-1, b.data(), room};
  bool cut = plane.split(poly, front, back);
  f.resize(front.count);
  b.resize(back.count);
  return {f, b, cut};
}

const PlaneF xPlane(Point3F(1, 0, 0), 0);  // front is x > 0

TEST(MathPlane, SquareAcrossThePlaneSplitsIntoTwoQuadrilaterals) {
  SplitResult r = split(xPlane, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  EXPECT_TRUE(r.cut);
  ASSERT_EQ(r.front.size(), 4u);
  ASSERT_EQ(r.back.size(), 4u);
  for (const Point3F& p : r.front) EXPECT_GE(p.x, 0.0f);
  for (const Point3F& p : r.back) EXPECT_LE(p.x, 0.0f);
  // Walking from the last point: crossing at (0, -1), then (1, -1), (1, 1), crossing at (0, 1).
  expectNear(r.front[0], Point3F(0, -1, 0));
  expectNear(r.front[1], Point3F(1, -1, 0));
  expectNear(r.front[3], Point3F(0, 1, 0));
}

TEST(MathPlane, TriangleInFrontIsCopiedWhole) {
  std::vector<Point3F> tri{{1, 0, 0}, {2, 1, 0}, {3, 0, 5}};
  SplitResult r = split(xPlane, tri);
  EXPECT_FALSE(r.cut);
  ASSERT_EQ(r.front.size(), 3u);
  EXPECT_TRUE(r.back.empty());
  for (int i = 0; i < 3; i++) expectNear(r.front[i], tri[i], 0.0f);
}

TEST(MathPlane, TriangleInThePlaneGoesToBothSides) {
  SplitResult r = split(xPlane, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.front.size(), 3u);
  EXPECT_EQ(r.back.size(), 3u);
}

TEST(MathPlane, TriangleTouchingThePlaneAtAnEdgeStaysOnItsSide) {
  SplitResult r = split(xPlane, {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
  EXPECT_FALSE(r.cut);
  EXPECT_TRUE(r.front.empty());
  EXPECT_EQ(r.back.size(), 3u);
}

TEST(MathPlane, FewerThanThreePointsSplitIntoNothing) {
  SplitResult r = split(xPlane, {{-1, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(r.cut);
  EXPECT_TRUE(r.front.empty());
  EXPECT_TRUE(r.back.empty());
}

TEST(MathPlane, SplitStopsAtTheRoomItWasGiven) {
  // The square needs 4 points a side; with room for 3 nothing may be written past the end.
  SplitResult r = split(xPlane, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 3);
  EXPECT_FALSE(r.cut);
  EXPECT_TRUE(r.front.empty());
  EXPECT_TRUE(r.back.empty());
}

TEST(MathBox, QuarterTurnedBoxGrowsToTheDiagonal) {
  TMat3F m;
  m.set(EulerF(0, 0, mPiF / 4), Point3F(10, 20, 30));
  Box3F box(Point3F(-1, -1, -1), Point3F(1, 1, 1)), out;
  float r2 = std::sqrt(2.0f);
  rotateBox(box, m, out);
  expectNear(out.minimum, Point3F(-r2, -r2, -1));
  expectNear(out.maximum, Point3F(r2, r2, 1));
  transformBox(box, m, out);
  expectNear(out.minimum, Point3F(10 - r2, 20 - r2, 29));
  expectNear(out.maximum, Point3F(10 + r2, 20 + r2, 31));
}

TEST(MathBox, TurnedBoxIsTheTightBoxOfTheTurnedCorners) {
  mathtest::Samples samples;
  for (int i = 0; i < 100; i++) {
    TMat3F m;
    m.set(samples.euler(), samples.point());
    Point3F a = samples.point(), b = samples.point();
    Box3F box(Point3F(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
              Point3F(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z))),
        out;
    transformBox(box, m, out);
    Point3F lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int c = 0; c < 8; c++) {
      Point3F corner(c & 1 ? box.maximum.x : box.minimum.x, c & 2 ? box.maximum.y : box.minimum.y,
                     c & 4 ? box.maximum.z : box.minimum.z),
          moved;
      mulPointByMatrix(corner, m, moved);
      lo.setXYZ(std::fmin(lo.x, moved.x), std::fmin(lo.y, moved.y), std::fmin(lo.z, moved.z));
      hi.setXYZ(std::fmax(hi.x, moved.x), std::fmax(hi.y, moved.y), std::fmax(hi.z, moved.z));
    }
    expectNear(out.minimum, lo, 1e-4f);
    expectNear(out.maximum, hi, 1e-4f);
  }
}

}  // namespace
