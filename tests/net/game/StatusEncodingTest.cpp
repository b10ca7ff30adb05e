// The status word and the packed position, vector and centi-vector blocks.

#include "net/status/NetStatusEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(StatusEncoding, FieldsOfTheStatusWordKeepEachOther) {
  NetStatusEncoding status;
  status.SetVelocity(500);
  status.SetObjectType(NetStatusEncoding::kHit);
  status.SetOwner(255);
  EXPECT_EQ(status.GetUpdateBits(), 0xFF52);
  EXPECT_EQ(status.GetOwner(), 255);
  EXPECT_EQ(status.GetObjectType(), 5);
  EXPECT_EQ(status.GetVelocity(), 500);
  status.SetOwner(-1);
  EXPECT_EQ(status.GetOwner(), -1);
  EXPECT_EQ(status.GetUpdateBits(), 0x0052);
  status.SetVelocity(499);
  EXPECT_EQ(status.GetVelocity(), 0);
  status.SetObjectType(0x13);  // only four bits
  EXPECT_EQ(status.GetObjectType(), 3);
  status.SetDistantPlane();
  EXPECT_EQ(status.GetUpdateBits() & 0x4000, 0x4000);
}

TEST(StatusEncoding, PositionsSurviveWithinATenthAcrossTheirRange) {
  const Point3F cases[] = {
      {1000.0f, 40000.0f, 150.0f}, {0.0f, 0.0f, -2000.0f},      {32767.9f, 32768.0f, 0.0f},
      {65536.5f, 5.25f, 24000.0f}, {8388000.0f, 1.0f, 3000.0f}, {123456.7f, 7654321.0f, 812.3f},
  };
  for (const Point3F& p : cases) {
    uint8_t block[NetPackedPosition::kSize];
    NetPackedPosition::pack(block, p);
    Point3F back;
    NetPackedPosition::unpack(block, &back);
    EXPECT_NEAR(back.x, p.x, 0.1f + std::abs(p.x) * 1e-6f) << p.x;
    EXPECT_NEAR(back.y, p.y, 0.1f + std::abs(p.y) * 1e-6f) << p.y;
    EXPECT_NEAR(back.z, p.z, 0.11f) << p.z;
  }
  uint8_t block[NetPackedPosition::kSize];
  NetPackedPosition::pack(block, Point3F(1000.0f, 40000.0f, 150.0f));
  EXPECT_EQ(block[7], 0);
  EXPECT_EQ(block[8], 1);
}

TEST(StatusEncoding, HeightsOutsideTheCodeWrap) {
  uint8_t block[NetPackedPosition::kSize];
  Point3F back;
  NetPackedPosition::pack(block, Point3F(10, 10, -2000.5f));
  NetPackedPosition::unpack(block, &back);
  EXPECT_GT(back.z, 20000.0f);                             // wrapped to the top of the code
  NetPackedPosition::pack(block, Point3F(10, 10, 1e30f));  // no undefined conversion
  NetPackedPosition::unpack(block, &back);
  EXPECT_TRUE(std::isfinite(back.z));
}

TEST(StatusEncoding, VectorsKeepNineBitMagnitudesAndTheirSigns) {
  const struct {
    Point3F in;
    Point3F out;
  } cases[] = {
      {{-600.0f, 0.0f, 0.0f}, {-88.0f, 0.0f, 0.0f}},
      {{1.9f, -2.9f, 511.0f}, {1.0f, -2.0f, 511.0f}},
      {{0.0f, 512.0f, -3.0f}, {0.0f, 0.0f, -3.0f}},
  };
  for (const auto& c : cases) {
    const uint32_t packed = NetPackedVector::pack(c.in);
    EXPECT_EQ(packed & 0x88000000u, 0u);
    const Point3F back = NetPackedVector::unpack(packed);
    EXPECT_EQ(back.x, c.out.x);
    EXPECT_EQ(back.y, c.out.y);
    EXPECT_EQ(back.z, c.out.z);
  }
  EXPECT_EQ(NetPackedVector::pack(Point3F(-600, 0, 0)), (1u << 30) | 88u);
}

TEST(StatusEncoding, AnglesTravelAsWholeDegreesInTheFirstTurn) {
  const float degree = std::numbers::pi_v<float> / 180.0f;
  const uint32_t packed =
      NetPackedVector::packAngles(Point3F(359.9f * degree, -90.0f * degree, 45.5f * degree));
  EXPECT_EQ(packed & 0x1FF, 359u);
  EXPECT_EQ((packed >> 9) & 0x1FF, 270u);
  EXPECT_EQ((packed >> 18) & 0x1FF, 45u);
  const Point3F back = NetPackedVector::unpackAngles(packed);
  EXPECT_NEAR(back.y, 270.0f * degree, 1e-4f);
}

TEST(StatusEncoding, CentiVectorsKeepHundredths) {
  uint8_t block[NetPackedCentiVector::kSize];
  NetPackedCentiVector::pack(block, Point3F(1.234f, -0.5f, 327.0f));
  const Point3F back = NetPackedCentiVector::unpack(block);
  EXPECT_NEAR(back.x, 1.23f, 1e-4f);
  EXPECT_NEAR(back.y, -0.5f, 1e-4f);
  EXPECT_NEAR(back.z, 327.0f, 1e-3f);
}

}  // namespace
