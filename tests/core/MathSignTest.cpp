#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Core/code/SignTests.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(MathSign, ThreeComponentDotSigns) {
  struct Case {
    Point3I a, b;
    int32_t sign;
  } cases[] = {
      {{65536, 0, 0}, {-1, 0, 0}, -1},
      {{0, 0, 0}, {5, -7, 9}, 1},                   // zero counts as positive
      {{3, 4, 0}, {4, -3, 0}, 1},                   // exactly perpendicular
      {{kMax, kMax, 1}, {kMax, -kMax, -1}, -1},     // the squares cancel, leaving -1
      {{kMin, kMin, kMin}, {kMin, kMin, kMin}, 1},  // 3 * 2^62 does not fit 64 bits
      {{kMin, kMin, kMax}, {kMin, kMin, kMin}, 1},
      {{kMin, kMin, 1}, {kMax, kMax, 1}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedDotSign3(c.a, c.b), c.sign) << c.a.x << " " << c.b.x;
}

TEST(MathSign, TwoComponentDotSigns) {
  struct Case {
    Point2I a, b;
    int32_t sign;
  } cases[] = {
      {{1, 1}, {1, -1}, 1},
      {{1, 2}, {1, -1}, -1},
      {{kMin, kMin}, {kMin, kMin}, 1},
      {{kMin, kMax}, {kMax, kMax}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedDotSign2(c.a, c.b), c.sign) << c.a.x << " " << c.b.x;
}

TEST(MathSign, PlaneSignTakesTheDistanceUnsigned) {
  struct Case {
    Point3I a, b;
    uint32_t d;
    int32_t sign;
  } cases[] = {
      {{1, 0, 0}, {-5, 0, 0}, 5u, 1},
      {{1, 0, 0}, {-5, 0, 0}, 4u, -1},
      {{0, 0, 0}, {0, 0, 0}, 0xFFFFFFFFu, 1},            // not -1
      {{65536, 0, 0}, {-65536, 0, 0}, 0xFFFFFFFFu, -1},  // -2^32 + (2^32 - 1)
      {{65536, 0, 0}, {-65536, 0, 0}, 0u, -1},
      {{kMin, kMin, kMin}, {kMin, kMin, kMin}, 0xFFFFFFFFu, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedPlaneSign(c.a, c.b, c.d), c.sign) << c.d;
}

}  // namespace
