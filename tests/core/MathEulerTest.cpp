#include <gtest/gtest.h>

#include <cmath>

#include "Core/code/Euler.h"
#include "Core/code/Matrix.h"
#include "tests/core/MathExpect.h"

namespace {

using mathtest::expectIdentityRotation;
using mathtest::expectNear;
using mathtest::expectRotationNear;

// The elementary rotations in the row-vector convention, multiplied by hand in double.
struct M3 {
  double v[3][3];
};

M3 mul(const M3& a, const M3& b) {
  M3 r{};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) r.v[i][j] += a.v[i][k] * b.v[k][j];
  return r;
}

M3 rotX(double a) {
  return {{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}};
}
M3 rotY(double a) {
  return {{{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}};
}
M3 rotZ(double a) {
  return {{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}

TEST(MathEuler, MatrixIsAboutYThenXThenZ) {
  const float angles[] = {-2.9f, -1.2f, -0.3f, 0.0f, 0.4f, 1.5f, 3.0f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        TMat3F m;
        m.flags = 0;
        EulerF(x, y, z).makeMatrix(m);
        M3 expected = mul(mul(rotY(y), rotX(x)), rotZ(z));
        for (int i = 0; i < 3; i++)
          for (int j = 0; j < 3; j++)
            EXPECT_NEAR(m.m[i][j], expected.v[i][j], 1e-6) << x << " " << y << " " << z;
      }
}

TEST(MathEuler, QuarterTurnAboutZTakesXToY) {
  TMat3F m;
  m.flags = 0;
  EulerF(0, 0, mHalfPiF).makeMatrix(m);
  Point3F out;
  expectNear(mulPointByRotation(Point3F(1, 0, 0), m, out), Point3F(0, 1, 0), 1e-6f);
  EXPECT_EQ(m.flags, TMat3F::HasRotation);
}

TEST(MathEuler, ZeroAnglesGiveTheIdentityWithoutTheRotationFlag) {
  TMat3F m;
  m.flags = TMat3F::HasRotation | TMat3F::HasScale | TMat3F::HasTranslation;
  m.translation.setXYZ(1, 2, 3);
  EulerF(0, 0, 0).makeMatrix(m);
  expectIdentityRotation(m, 0.0f);
  EXPECT_EQ(m.flags, TMat3F::HasTranslation);
  expectNear(m.translation, Point3F(1, 2, 3), 0.0f);

  // Without the rotation flag the angles are zero, whatever the elements hold.
  m.m[0][1] = 0.5f;
  EulerF e(9, 9, 9);
  matrixToEuler(e, m);
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_EQ(e.y, 0.0f);
  EXPECT_EQ(e.z, 0.0f);
}

TEST(MathEuler, AnglesSurviveTheRoundTripAwayFromThePoles) {
  mathtest::Samples samples;
  for (int i = 0; i < 500; i++) {
    EulerF e = samples.euler(1.55f);
    TMat3F m;
    m.flags = 0;
    e.makeMatrix(m);
    EulerF back;
    m.getAngles(back);
    EXPECT_NEAR(back.x, e.x, 2e-4f);
    EXPECT_NEAR(back.y, e.y, 2e-4f);
    EXPECT_NEAR(back.z, e.z, 2e-4f);
  }
}

TEST(MathEuler, AtThePoleYAndZMerge) {
  TMat3F m;
  m.flags = 0;
  EulerF(mHalfPiF, 0.3f, 0.2f).makeMatrix(m);
  EulerF e;
  matrixToEuler(e, m);
  EXPECT_NEAR(e.x, mHalfPiF, 1e-6f);
  EXPECT_EQ(e.y, 0.0f);
  EXPECT_NEAR(e.z, 0.5f, 1e-6f);

  EulerF(-mHalfPiF, 0.3f, 0.2f).makeMatrix(m);
  matrixToEuler(e, m);
  EXPECT_NEAR(e.x, -mHalfPiF, 1e-6f);
  EXPECT_EQ(e.y, 0.0f);
  // At x = -90 degrees the y turn adds to z with the opposite sign: z = 0.2 - 0.3.
  TMat3F again;
  again.flags = 0;
  e.makeMatrix(again);
  expectRotationNear(again, m, 1e-6f);
}

TEST(MathEuler, SineJustPastOneStillGivesAnAngle) {
  // Products of rotations can carry m[1][2] a rounding step past 1.
  TMat3F m;
  m.flags = 0;
  EulerF(mHalfPiF, 0, 0.25f).makeMatrix(m);
  m.m[1][2] = 1.0000001f;
  EulerF e;
  matrixToEuler(e, m);
  EXPECT_FALSE(std::isnan(e.x));
  EXPECT_NEAR(e.x, mHalfPiF, 1e-6f);
  EXPECT_NEAR(e.z, 0.25f, 1e-6f);
}

}  // namespace
