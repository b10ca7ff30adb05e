#include <gtest/gtest.h>

#include "Core/code/Matrix.h"
#include "Core/code/Matrix2.h"
#include "tests/core/MathExpect.h"

namespace {

using mathtest::expectIdentityRotation;
using mathtest::expectNear;
using mathtest::expectRotationNear;

TMat3F makeTransform(const EulerF& e, const Point3F& t) {
  TMat3F m;
  m.set(e, t);
  return m;
}

// p * m + t written out from the rows, independently of the library's loops.
Point3F applyByHand(const Point3F& p, const TMat3F& m) {
  Point3F out(m.translation);
  const float in[3] = {p.x, p.y, p.z};
  float res[3] = {0, 0, 0};
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++) res[col] += in[row] * m.m[row][col];
  return out + Point3F(res[0], res[1], res[2]);
}

TEST(MathMatrix, PointByMatrixAddsTheTranslation) {
  TMat3F m;
  m.identity();
  m.translation.setXYZ(10, 0, 0);
  m.flags |= TMat3F::HasTranslation;
  Point3F out;
  expectNear(mulPointByMatrix(Point3F(1, 2, 3), m, out), Point3F(11, 2, 3));
  expectNear(mulPointByRotation(Point3F(1, 2, 3), m, out), Point3F(1, 2, 3));
}

TEST(MathMatrix, PointTransformsAgreeWithTheRowVectorRule) {
  mathtest::Samples samples;
  for (int i = 0; i < 50; i++) {
    TMat3F m = makeTransform(samples.euler(), samples.point());
    Point3F p = samples.point(), out, out2;
    expectNear(mulPointByMatrix(p, m, out), applyByHand(p, m), 1e-4f);
    expectNear(transformPoint(p, m, out2), out, 0.0f);
    expectNear(rotatePoint3F(p, m, out), applyByHand(p, m) - m.translation, 1e-4f);
  }
}

TEST(MathMatrix, ProductAppliesTheFirstMatrixFirst) {
  mathtest::Samples samples;
  for (int i = 0; i < 50; i++) {
    TMat3F a = makeTransform(samples.euler(), samples.point());
    TMat3F b = makeTransform(samples.euler(), samples.point());
    TMat3F ab;
    mulMatrix(a, b, ab);
    Point3F p = samples.point(), viaA, twoSteps, oneStep;
    mulPointByMatrix(p, a, viaA);
    mulPointByMatrix(viaA, b, twoSteps);
    expectNear(mulPointByMatrix(p, ab, oneStep), twoSteps, 1e-4f);
  }
}

TEST(MathMatrix, ProductVariantsTreatTranslationAndFlagsApart) {
  TMat3F a = makeTransform(EulerF(0.1f, 0.2f, 0.3f), Point3F(1, 2, 3));
  TMat3F b = makeTransform(EulerF(-0.4f, 0.5f, 0.6f), Point3F(-7, 8, 9));
  a.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  b.flags = TMat3F::HasScale | TMat3F::HasTranslation;
  TMat3F full, rot, keep, noOffset;
  mulMatrix(a, b, full);
  EXPECT_EQ(full.flags, 7u);

  rot.translation.setXYZ(42, 42, 42);
  mulRotation(a, b, rot);
  EXPECT_EQ(rot.flags, 5u);
  expectNear(rot.translation, Point3F(42, 42, 42), 0.0f);
  expectRotationNear(rot, full, 0.0f);

  mulMatrixKeepTranslation(a, b, keep);
  expectNear(keep.translation, b.translation, 0.0f);
  EXPECT_EQ(keep.flags, 7u);

  mulMatrixNoOffset(a, b, noOffset);
  expectNear(noOffset.translation, full.translation - b.translation, 1e-5f);
  EXPECT_EQ(concatMatrices(a, b, keep).flags, full.flags);
  expectNear(keep.translation, full.translation, 0.0f);
}

TEST(MathMatrix, ComposeThenInvertGivesTheIdentity) {
  mathtest::Samples samples;
  for (int i = 0; i < 50; i++) {
    TMat3F m = makeTransform(samples.euler(), samples.point());
    TMat3F inv = m, product;
    inv.inverse();
    mulMatrix(m, inv, product);
    expectIdentityRotation(product);
    expectNear(product.translation, Point3F(0, 0, 0), 1e-4f);

    Point3F p = samples.point(), moved, back, back2;
    mulPointByMatrix(p, m, moved);
    expectNear(mulPointByInverseMatrix(moved, m, back), p, 1e-4f);
    expectNear(mulPointByMatrix(moved, inv, back2), p, 1e-4f);
  }
}

TEST(MathMatrix, TransposedRotationUndoesTheRotation) {
  TMat3F m = makeTransform(EulerF(0.3f, -1.1f, 2.0f), Point3F(0, 0, 0));
  Point3F p(1, -2, 5), turned, back;
  mulPointByRotation(p, m, turned);
  expectNear(mulPointByTransposedRotation(turned, m, back), p);
  TMat3F t = m;
  t.transpose();
  expectNear(mulPointByRotation(turned, t, back), p);
  t.transpose();
  expectRotationNear(t, m, 0.0f);
}

// A rotation with its rows scaled by (sx, sy, sz): the HasScale case of the inverse.
TMat3F scaledRotation(float sx, float sy, float sz) {
  TMat3F m = makeTransform(EulerF(0.4f, 0.9f, -0.2f), Point3F(3, -1, 2));
  const float s[3] = {sx, sy, sz};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m.m[i][j] *= s[i];
  m.flags |= TMat3F::HasScale;
  return m;
}

TEST(MathMatrix, ScaledMatricesAreInvertedByTheAdjugate) {
  // The last case is mirrored: its determinant is negative and must still be inverted.
  const float scales[][3] = {{2, 3, 4}, {0.5f, 1, 8}, {-2, 3, 1}};
  for (const auto& s : scales) {
    TMat3F m = scaledRotation(s[0], s[1], s[2]);
    EXPECT_NEAR(m.determinant(), s[0] * s[1] * s[2], 1e-4f);
    TMat3F inv = m, product;
    inv.inverse();
    mulMatrix(m, inv, product);
    expectIdentityRotation(product, 1e-5f);
    expectNear(product.translation, Point3F(0, 0, 0), 1e-4f);
  }
}

TEST(MathMatrix, NearlySingularScaledRotationIsLeftAsItWas) {
  TMat3F m = scaledRotation(1e-4f, 1e-4f, 1);
  TMat3F r = m;
  r.inverseRotation();
  expectRotationNear(r, m, 0.0f);
}

TEST(MathMatrix, AdjugateTimesMatrixIsTheDeterminant) {
  TMat3F m;
  const float v[3][3] = {{2, -1, 0.5f}, {1, 3, -2}, {0, 4, 1}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m.m[i][j] = v[i][j];
  // Rule of Sarrus, independently of the cofactor expansion.
  float sarrus = v[0][0] * v[1][1] * v[2][2] + v[0][1] * v[1][2] * v[2][0] +
                 v[0][2] * v[1][0] * v[2][1] - v[0][2] * v[1][1] * v[2][0] -
                 v[0][0] * v[1][2] * v[2][1] - v[0][1] * v[1][0] * v[2][2];
  EXPECT_FLOAT_EQ(m.determinant(), sarrus);
  TMat3F adj;
  m.adjoint(adj);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      float sum = 0;
      for (int k = 0; k < 3; k++) sum += m.m[i][k] * adj.m[k][j];
      EXPECT_NEAR(sum, i == j ? sarrus : 0.0f, 1e-5f);
    }
}

TEST(MathMatrix, IdentityAndSetKeepTheFlagsTrue) {
  TMat3F m;
  m.flags = 0xFFFFFFFFu;
  m.identityRotation();
  EXPECT_EQ(m.flags & 7u, TMat3F::HasTranslation);
  m.identity();
  EXPECT_EQ(m.flags, 0u);
  expectIdentityRotation(m, 0.0f);
  expectNear(m.translation, Point3F(0, 0, 0), 0.0f);

  m.set(EulerF(0, 0, 0), Point3F(1, 2, 3));
  EXPECT_EQ(m.flags, TMat3F::HasTranslation);
  m.set(EulerF(0, 0.5f, 0), Point3F(1, 2, 3));
  EXPECT_EQ(m.flags, TMat3F::HasTranslation | TMat3F::HasRotation);
  m.flags |= TMat3F::HasScale;
  m.setRotation(EulerF(0.1f, 0, 0));
  EXPECT_EQ(m.flags, TMat3F::HasTranslation | TMat3F::HasRotation);
}

TEST(MathMatrix, TranslateLocalMovesAlongTheMatrixAxes) {
  TMat3F m = makeTransform(EulerF(0, 0, mHalfPiF), Point3F(10, 20, 30));
  TMat3F out;
  translateMatrixLocal(Point3F(1, 0, 0), m, out);
  expectNear(out.translation, Point3F(10, 21, 30));
  expectRotationNear(out, m, 0.0f);
  EXPECT_EQ(out.flags, m.flags);
}

}  // namespace

namespace {

// A 2-D transform and the 3-D transform that turns about z and moves in the xy plane alike.
struct PlaneTransform {
  TMat2F flat;
  TMat3F solid;
};

PlaneTransform planeTransform(float angle, float tx, float ty, uint32_t flags) {
  PlaneTransform t;
  t.solid.set(EulerF(0, 0, angle), Point3F(tx, ty, 0));
  t.solid.flags = flags;
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) t.flat.m[i][j] = t.solid.m[i][j];
  t.flat.translation = Point2F(tx, ty);
  t.flat.flags = flags;
  return t;
}

void expectSame(const TMat2F& flat, const TMat3F& solid) {
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) EXPECT_NEAR(flat.m[i][j], solid.m[i][j], 1e-6f);
  EXPECT_NEAR(flat.translation.x, solid.translation.x, 1e-5f);
  EXPECT_NEAR(flat.translation.y, solid.translation.y, 1e-5f);
  EXPECT_EQ(flat.flags, solid.flags);
}

TEST(MathMatrix2, TwoDimensionalProductsMatchTheThreeDimensionalOnesInThePlane) {
  PlaneTransform a = planeTransform(0.7f, 3, -4, TMat3F::HasRotation | TMat3F::HasTranslation);
  PlaneTransform b = planeTransform(-2.1f, -1, 6, TMat3F::HasScale | TMat3F::HasTranslation);
  TMat2F flat;
  TMat3F solid;
  expectSame(mulMatrix(a.flat, b.flat, flat), mulMatrix(a.solid, b.solid, solid));
  expectSame(mulMatrixKeepTranslation(a.flat, b.flat, flat),
             mulMatrixKeepTranslation(a.solid, b.solid, solid));
  expectSame(mulMatrixNoOffset(a.flat, b.flat, flat), mulMatrixNoOffset(a.solid, b.solid, solid));

  flat.translation = Point2F(42, 42);
  solid.translation.setXYZ(42, 42, 0);
  mulRotation(a.flat, b.flat, flat);
  mulRotation(a.solid, b.solid, solid);
  expectSame(flat, solid);
  EXPECT_EQ(flat.flags, 5u);

  Point2F p(1.5f, -2.5f), out;
  Point3F out3;
  mulPointByMatrix(p, a.flat, out);
  mulPointByMatrix(Point3F(p.x, p.y, 0), a.solid, out3);
  EXPECT_NEAR(out.x, out3.x, 1e-5f);
  EXPECT_NEAR(out.y, out3.y, 1e-5f);
  mulPointByRotation(p, a.flat, out);
  mulPointByRotation(Point3F(p.x, p.y, 0), a.solid, out3);
  EXPECT_NEAR(out.x, out3.x, 1e-5f);
  EXPECT_NEAR(out.y, out3.y, 1e-5f);
}

}  // namespace
