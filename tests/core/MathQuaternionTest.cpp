#include <gtest/gtest.h>

#include <cmath>

#include "Core/code/Quaternion.h"
#include "tests/core/MathExpect.h"

namespace {

using mathtest::expectIdentityRotation;
using mathtest::expectNear;
using mathtest::expectRotationNear;

TMat3F matrixOf(const QuatF& q) {
  TMat3F m;
  m.flags = 0;
  q.makeMatrix(&m);
  return m;
}

QuatF aboutZ(float angle) {
  QuatF q;
  return q.set(AngAxisF(Point3F(0, 0, 1), angle));
}

// q and -q are one rotation.
void expectSameRotation(const QuatF& a, const QuatF& b, float tol = 1e-5f) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  expectNear(a, dot < 0 ? QuatF(-b.x, -b.y, -b.z, -b.w) : b, tol);
}

TEST(MathQuaternion, FromEulerGivesTheEulerMatrix) {
  mathtest::Samples samples;
  for (int i = 0; i < 200; i++) {
    EulerF e = samples.euler();
    TMat3F fromEuler;
    fromEuler.flags = 0;
    e.makeMatrix(fromEuler);
    expectRotationNear(matrixOf(QuatF(e)), fromEuler, 2e-6f);
  }
}

TEST(MathQuaternion, RotatingAPointAgreesWithTheMatrix) {
  mathtest::Samples samples;
  for (int i = 0; i < 200; i++) {
    QuatF q = samples.unitQuat();
    Point3F p = samples.point(), byQuat, byMatrix;
    rotatePointByQuat(p, q, byQuat);
    mulPointByRotation(p, matrixOf(q), byMatrix);
    expectNear(byQuat, byMatrix, 1e-4f);

    QuatTransformF t{q, Point3F(1, -2, 3)};
    expectNear(transformPointByQuat(p, t, byQuat), byMatrix + Point3F(1, -2, 3), 1e-4f);
  }
}

TEST(MathQuaternion, ProductTurnsByTheLeftFactorFirst) {
  // The matrix of a (x) b is the matrix of a times that of b: a applied first, as with TMat3F.
  mathtest::Samples samples;
  for (int i = 0; i < 100; i++) {
    QuatF a = samples.unitQuat(), b = samples.unitQuat(), ab;
    mulQuat(a, b, ab);
    TMat3F product;
    mulRotation(matrixOf(a), matrixOf(b), product);
    expectRotationNear(matrixOf(ab), product, 1e-5f);

    QuatF viaOperator = a;
    viaOperator *= b;
    expectNear(viaOperator, ab, 0.0f);
    QuatF squared = a, aa;
    mulQuat(a, a, aa);
    expectNear(squared.square(), aa, 1e-6f);
  }
}

TEST(MathQuaternion, ComposeThenDivideGivesTheIdentity) {
  mathtest::Samples samples;
  for (int i = 0; i < 100; i++) {
    QuatF a = samples.unitQuat(), b = samples.unitQuat();
    QuatF q = a;
    q *= b;
    q /= b;
    expectNear(q, a, 1e-5f);
    q /= a;
    expectSameRotation(q, QuatF(0, 0, 0, 1));
    expectIdentityRotation(matrixOf(q), 1e-5f);
  }
}

TEST(MathQuaternion, InverseOfANonUnitQuaternion) {
  QuatF q(0, 0, 0, 2);
  expectNear(q.inverse(), QuatF(0, 0, 0, 0.5f), 0.0f);
  QuatF unit(0, 0.6f, 0, 0.8f);
  expectNear(unit.inverse(), QuatF(0, -0.6f, 0, 0.8f), 1e-6f);
  QuatF n(1, 2, 3, 4), inv = n, product;
  inv.inverse();
  mulQuat(n, inv, product);
  expectNear(product, QuatF(0, 0, 0, 1), 1e-6f);
  QuatF zero(0, 0, 0, 0);
  expectNear(zero.inverse(), QuatF(0, 0, 0, 0), 0.0f);
}

TEST(MathQuaternion, NormalizeGivesUnitLength) {
  QuatF q(1, 2, 3, 4);
  q.normalize();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
  QuatF zero(0, 0, 0, 0);
  expectNear(zero.normalize(), QuatF(0, 0, 0, 1), 0.0f);
}

TEST(MathQuaternion, MatrixOfTheIdentityAndOfAQuarterTurn) {
  TMat3F m;
  m.flags = TMat3F::HasRotation | TMat3F::HasScale;
  QuatF(0, 0, 0, 1).makeMatrix(&m);
  expectIdentityRotation(m, 0.0f);
  EXPECT_EQ(m.flags, 0u);

  float s = std::sin(mPiF / 4), c = std::cos(mPiF / 4);
  m = matrixOf(QuatF(0, 0, s, c));
  EXPECT_EQ(m.flags, TMat3F::HasRotation);
  Point3F out;
  expectNear(mulPointByRotation(Point3F(1, 0, 0), m, out), Point3F(0, -1, 0), 1e-6f);
}

TEST(MathQuaternion, SlerpTable) {
  QuatF q = QuatF(0.1f, -0.7f, 0.2f, 0.6f).normalize();
  QuatF minusQ(-q.x, -q.y, -q.z, -q.w);
  QuatF identity(0, 0, 0, 1);
  struct Case {
    QuatF a, b;
    float t;
    QuatF expected;
  } cases[] = {
      {q, q, 0.5f, q},       // equal: the linear branch
      {q, minusQ, 0.3f, q},  // the sign flip makes them equal
      {identity, aboutZ(mHalfPiF), 0.5f, aboutZ(mHalfPiF / 2)},
      {identity, aboutZ(mHalfPiF), 0.0f, identity},
      {identity, aboutZ(mHalfPiF), 1.0f, aboutZ(mHalfPiF)},
      {aboutZ(0.2f), aboutZ(2.2f), 0.25f, aboutZ(0.7f)},
      {aboutZ(0.5f), aboutZ(-0.5f), 0.5f, identity},
  };
  for (const Case& c : cases) {
    QuatF r;
    r.interpolate(c.a, c.b, c.t);
    expectNear(r, c.expected, 1e-6f);
  }
}

TEST(MathQuaternion, SlerpMatchesPowersOfTheRelativeRotation) {
  // Independently: slerp(a, b, t) = a (x) (a^-1 (x) b)^t, the power taken through axis and angle.
  mathtest::Samples samples;
  for (int i = 0; i < 200; i++) {
    QuatF a = samples.unitQuat(), b = samples.unitQuat();
    float t = samples.uniform(0, 1);
    QuatF rel = a, aInv = a;
    aInv.inverse();
    mulQuat(aInv, b, rel);
    if (rel.w < 0) rel *= -1.0f;  // the shorter arc
    double angle = 2.0 * std::acos(std::min(1.0, double(rel.w)));
    double s = std::sin(angle / 2);
    QuatF power(0, 0, 0, 1);
    if (s > 1e-6) {
      double k = std::sin(t * angle / 2) / s;
      power = QuatF(float(rel.x * k), float(rel.y * k), float(rel.z * k),
                    float(std::cos(t * angle / 2)));
    }
    QuatF expected, r;
    mulQuat(a, power, expected);
    r.interpolate(a, b, t);
    expectSameRotation(r, expected, 2e-5f);
    EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-5f);

    QuatF viaTo = a;
    expectNear(viaTo.interpolateTo(b, t), r, 0.0f);
  }
}

TEST(MathQuaternion, FromMatrixRoundTripsIncludingHalfTurns) {
  mathtest::Samples samples;
  float h = std::sqrt(0.5f);
  const QuatF fixed[] = {
      {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
      {h, h, 0, 0}, {0, h, 0, h}, {0.5f, 0.5f, 0.5f, 0.5f},
  };
  for (int i = 0; i < 206; i++) {
    QuatF q = i < 6 ? fixed[i] : samples.unitQuat();
    TMat3F m = matrixOf(q);
    QuatF back;
    back.set(m);
    EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.w)) << i;
    expectSameRotation(back, q, 1e-5f);
    expectRotationNear(matrixOf(back), m, 1e-5f);
  }
  TMat3F none;
  none.identity();
  QuatF q;
  expectNear(q.set(none), QuatF(0, 0, 0, 1), 0.0f);
}

TEST(MathQuaternion, AxisAngleRoundTrips) {
  AngAxisF turn(Point3F(0, 0.6f, 0.8f), 1.2f);
  QuatF q;
  q.set(turn);
  AngAxisF back;
  back.set(q);
  EXPECT_NEAR(back.angle, 1.2f, 1e-6f);
  expectNear(back.axis, turn.axis, 1e-6f);

  TMat3F viaAxis, viaQuat = matrixOf(q);
  viaAxis.flags = 0;
  turn.makeMatrix(&viaAxis);
  expectRotationNear(viaAxis, viaQuat, 0.0f);
  AngAxisF fromMatrix;
  fromMatrix.set(viaQuat);
  EXPECT_NEAR(fromMatrix.angle, 1.2f, 1e-5f);
  expectNear(fromMatrix.axis, turn.axis, 1e-5f);
}

TEST(MathQuaternion, AxisAngleOfNoTurnHasAFiniteAxis) {
  AngAxisF a;
  a.set(QuatF(0, 0, 0, 1));
  EXPECT_EQ(a.angle, 0.0f);
  expectNear(a.axis, Point3F(1, 0, 0), 0.0f);
  a.set(QuatF(0, 0, 0, 1.0000001f));  // a little off unit length
  EXPECT_FALSE(std::isnan(a.angle));
}

}  // namespace
