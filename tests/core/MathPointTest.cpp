#include <gtest/gtest.h>

#include <cmath>

#include "Core/code/Point.h"
#include "tests/core/MathExpect.h"

namespace {

using mathtest::expectNear;

TEST(MathPoint, FastLengthOfExactCases) {
  struct Case {
    Point3F p;
    float length;
  } cases[] = {
      {{3, 4, 0}, 5.125f}, {{1, 0, 0}, 1.0f},    {{2, 0, 0}, 2.0f},
      {{0, 0, -4}, 4.0f},  {{0, 0.5f, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vectorLengthFast(c.p), c.length) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(c.p.lenApprox(), c.length);
  }
}

TEST(MathPoint, FastLengthIsNeverShortAndAtMostSixPercentLong) {
  mathtest::Samples samples;
  for (int i = 0; i < 2000; i++) {
    Point3F p = samples.point(1000.0f);
    float exact = vectorLength(p);
    float fast = vectorLengthFast(p);
    EXPECT_GE(fast, exact * (1.0f - 1e-6f));
    EXPECT_LE(fast, exact * 1.062f);
  }
}

TEST(MathPoint, DistancesAreLengthsOfTheDifference) {
  Point3F a(1, 2, 3), b(4, 6, 3);
  EXPECT_FLOAT_EQ(mDistance(a, b), 5.0f);
  EXPECT_FLOAT_EQ(mDistanceApprox(a, b), 5.125f);
  EXPECT_FLOAT_EQ(Point3F(2, 3, 6).len(), 7.0f);
  EXPECT_FLOAT_EQ(Point2F(6, 8).len(), 10.0f);
}

TEST(MathPoint, CrossProductIsRightHandedAndPerpendicular) {
  Point3F out;
  expectNear(crossProduct(Point3F(1, 0, 0), Point3F(0, 1, 0), out), Point3F(0, 0, 1));
  expectNear(crossProduct(Point3F(0, 0, 1), Point3F(0, 1, 0), out), Point3F(-1, 0, 0));

  mathtest::Samples samples;
  for (int i = 0; i < 100; i++) {
    Point3F a = samples.point(), b = samples.point();
    crossProduct(a, b, out);
    EXPECT_NEAR(dotProduct(out, a), 0.0f, 1e-3f);
    EXPECT_NEAR(dotProduct(out, b), 0.0f, 1e-3f);
    // |a x b|^2 = |a|^2 |b|^2 - (a . b)^2
    float expected = dotProduct(a, a) * dotProduct(b, b) - dotProduct(a, b) * dotProduct(a, b);
    EXPECT_NEAR(dotProduct(out, out), expected, 1e-3f * std::fabs(expected) + 1e-2f);
  }
}

TEST(MathPoint, NormalizeScalesToTheLengthAndLeavesZeroAlone) {
  Point3F p(3, 0, 4);
  p.normalize();
  expectNear(p, Point3F(0.6f, 0, 0.8f));
  p.normalizeTo(10.0f);
  expectNear(p, Point3F(6, 0, 8));

  // A zero vector has no direction: it stays zero instead of turning into NaNs.
  Point3F zero(0, 0, 0);
  zero.normalize();
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.z, 0.0f);
}

TEST(MathPoint, IsZeroAllowsOneMillionth) {
  struct Case {
    Point3F p;
    bool zero;
  } cases[] = {
      {{0, 0, 0}, true},
      {{1e-6f, -1e-6f, 0}, true},
      {{0, 0, 2e-6f}, false},
      {{-0.5f, 0, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.p.isZero(), c.zero) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(MathPoint, ArithmeticOperators) {
  Point3F p(1, 2, 3);
  p += Point3F(1, 1, 1);
  p -= Point3F(0, 0, 2);
  p *= 2.0f;
  expectNear(p, Point3F(4, 6, 4));
  p /= 2.0f;
  expectNear(p + Point3F(1, 0, 0), Point3F(3, 3, 2));
  expectNear(p - Point3F(1, 0, 0), Point3F(1, 3, 2));
  expectNear(p * 3.0f, Point3F(6, 9, 6));
  expectNear(p / 2.0f, Point3F(1, 1.5f, 1));
  expectNear(p.negate(), Point3F(-2, -3, -2));
  EXPECT_FLOAT_EQ(dotProduct2(Point2F(1, 2), Point2F(3, 4)), 11.0f);

  Point2I q(5, 7);
  q += Point2I(1, 1);
  q -= Point2I(2, 0);
  EXPECT_EQ(q, Point2I(4, 8));
  EXPECT_EQ(q.addScalar(3), Point2I(7, 11));
  EXPECT_EQ(q.subScalar(10), Point2I(-3, 1));
}

}  // namespace
