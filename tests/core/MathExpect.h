#pragma once
// Comparisons and sample values shared by the maths tests.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Core/code/Matrix.h"
#include "Core/code/Quaternion.h"

namespace mathtest {

inline void expectNear(const Point3F& a, const Point3F& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

inline void expectNear(const QuatF& a, const QuatF& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
  EXPECT_NEAR(a.w, b.w, tol);
}

inline void expectRotationNear(const TMat3F& a, const TMat3F& b, float tol = 1e-5f) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "element " << i << "," << j;
}

inline void expectIdentityRotation(const TMat3F& a, float tol = 1e-5f) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(a.m[i][j], i == j ? 1.0f : 0.0f, tol) << "element " << i << "," << j;
}

// Reproducible random angles, points and unit quaternions.
class Samples {
 public:
  explicit Samples(unsigned seed = 1940) : gen_(seed) {}

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
  EulerF euler(float maxX = 3.1f) {
    return {uniform(-maxX, maxX), uniform(-3.1f, 3.1f), uniform(-3.1f, 3.1f)};
  }
  Point3F point(float range = 10.0f) {
    return {uniform(-range, range), uniform(-range, range), uniform(-range, range)};
  }
  QuatF unitQuat() {
    QuatF q(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    return q.normalize();
  }

 private:
  std::mt19937 gen_;
};

}  // namespace mathtest
