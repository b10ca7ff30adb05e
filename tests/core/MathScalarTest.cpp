#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/code/MathUtil.h"

namespace {

TEST(MathScalar, WrapAngleBringsAnglesIntoOneTurn) {
  struct Case {
    float in, out;
  } cases[] = {
      {-0.5f, m2PiF - 0.5f},
      {7.0f, 7.0f - m2PiF},
      {0.0f, 0.0f},
      {3.0f, 3.0f},
      {m2PiF, 0.0f},
      {-m2PiF, 0.0f},
      {-7.0f, 2.0f * m2PiF - 7.0f},
      {100.0f, std::fmod(100.0f, m2PiF)},
  };
  for (const Case& c : cases) EXPECT_NEAR(wrapAngle(c.in), c.out, 2e-6f) << "angle " << c.in;
}

TEST(MathScalar, WrapAngleOfATinyNegativeAngleStaysBelowOneTurn) {
  // -1e-9 + 2 pi rounds to 2 pi in float; the result must still lie in [0, 2 pi).
  for (float a : {-1e-9f, -1e-7f, -std::numeric_limits<float>::denorm_min()}) {
    float r = wrapAngle(a);
    EXPECT_GE(r, 0.0f) << a;
    EXPECT_LT(r, m2PiF) << a;
  }
  double r = wrapAngleD(-1e-18);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, m2PiD);
}

TEST(MathScalar, WrapAngleInDoubleUsesTheDoubleTurn) {
  EXPECT_DOUBLE_EQ(wrapAngleD(-0.5), m2PiD - 0.5);
  EXPECT_DOUBLE_EQ(wrapAngleD(7.0), 7.0 - m2PiD);
  EXPECT_NEAR(wrapAngleD(-3.0 * m2PiD + 1.0), 1.0, 1e-12);
}

TEST(MathScalar, FixedCosAtTheQuarterTurns) {
  struct Case {
    int32_t angle, value;
  } cases[] = {
      {0, 65536},    {16384, 0},     {-16384, 0},     {32768, -65536}, {-32768, -65536},
      {8192, 46340}, {-8192, 46340}, {24576, -46340}, {65536, 65536},  // only the low 16 bits count
  };
  for (const Case& c : cases) EXPECT_EQ(fixedCos(c.angle), c.value) << "angle " << c.angle;
}

TEST(MathScalar, FixedCosFollowsTheCosineAllRound) {
  // The angle is taken to 1/4096 of a turn, so the value may be off by up to about 52 units.
  for (int32_t a = -32768; a < 32768; a += 7) {
    double exact = 65536.0 * std::cos(a * m2PiD / 65536.0);
    EXPECT_NEAR(fixedCos(a), exact, 56.0) << "angle " << a;
  }
}

TEST(MathScalar, Atan2TakesXFirst) {
  struct Case {
    float x, y, angle;
  } cases[] = {
      {1, 0, 0},          {0, 1, mHalfPiF}, {-1, 0, mPiF},
      {0, -1, -mHalfPiF}, {1, 1, mPiF / 4}, {-1, -1, -3 * mPiF / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(mAtan2(c.x, c.y), c.angle, 1e-6f) << c.x << ", " << c.y;
}

TEST(MathScalar, AbsLessComparesMagnitudes) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    bool less;
  } cases[] = {
      {-3, 2, false},     {2, -3, true},         {-2, -3, true},  {2, 2, false},
      {0, -1e-30f, true}, {1e20f, -1e30f, true}, {nan, 1, false}, {1, nan, false},
  };
  for (const Case& c : cases) EXPECT_EQ(absLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

TEST(MathScalar, RoundingToIntegersAndFixedPoint) {
  struct Case {
    float x;
    int rounded, fixed;
  } cases[] = {
      {2.5f, 2, 163840},   {3.5f, 4, 229376},        {-2.5f, -2, -163840}, {1.4f, 1, 91750},
      {-0.25f, 0, -16384}, {1.0f / 131072.0f, 0, 0},  // half of one 16.16 step rounds to even
  };
  for (const Case& c : cases) {
    int out = 99;
    roundToInt(&c.x, &out);
    EXPECT_EQ(out, c.rounded) << c.x;
    floatToFixed16(&c.x, &out);
    EXPECT_EQ(out, c.fixed) << c.x;
  }
}

TEST(MathScalar, HypotInDoubleSurvivesWhatOverflowsInFloat) {
  EXPECT_FLOAT_EQ(mHypot(3, 4), 5.0f);
  EXPECT_FLOAT_EQ(mHypotF(3, 4), 5.0f);
  EXPECT_FLOAT_EQ(mHypotF(3e20f, 4e20f), 5e20f);
  EXPECT_TRUE(std::isinf(mHypot(3e20f, 4e20f)));
}

TEST(MathScalar, SinCosGivesBoth) {
  float a = 0.7f, s, c;
  sinCos(&a, &s, &c);
  EXPECT_FLOAT_EQ(s, std::sin(0.7f));
  EXPECT_FLOAT_EQ(c, std::cos(0.7f));
  EXPECT_FLOAT_EQ(mSin(a), s);
  EXPECT_FLOAT_EQ(mCos(a), c);
}

}  // namespace
