#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "shapes/UnitNormalTable.h"

namespace {

double dot(const Point3F& a, const Point3F& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

double distance(const Point3F& a, const Point3F& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point3F randomDirection(std::mt19937& rng) {
  std::normal_distribution<float> gauss;
  Point3F v(gauss(rng), gauss(rng), gauss(rng));
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return Point3F(v.x / len, v.y / len, v.z / len);
}

struct KnownRow {
  int index;
  float x, y, z;
};

TEST(UnitNormalTable, KeepsTheKnownRowsAtTheirIndices) {
  const KnownRow rows[] = {
      {0, 0.565061f, -0.270644f, -0.779396f},  {1, -0.309804f, -0.731114f, 0.607860f},
      {2, -0.867412f, 0.472957f, 0.154619f},   {3, -0.757488f, 0.498188f, -0.421925f},
      {4, 0.306834f, -0.915340f, 0.260778f},   {5, 0.098754f, 0.639153f, -0.762713f},
      {255, 0.194979f, -0.059120f, 0.979024f},
  };
  for (const KnownRow& row : rows) {
    SCOPED_TRACE(row.index);
    const Point3F& entry = kUnitNormalTable[row.index];
    EXPECT_NEAR(entry.x, row.x, 5e-7);
    EXPECT_NEAR(entry.y, row.y, 5e-7);
    EXPECT_NEAR(entry.z, row.z, 5e-7);
  }
}

TEST(UnitNormalTable, EveryRowIsOfUnitLength) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(std::sqrt(dot(kUnitNormalTable[i], kUnitNormalTable[i])), 1.0, 1e-6) << i;
  }
}

TEST(UnitNormalTable, HoldsNoDuplicateAndNoOppositePair) {
  for (int i = 0; i < 256; ++i) {
    const Point3F& a = kUnitNormalTable[i];
    const Point3F opposite(-a.x, -a.y, -a.z);
    for (int j = i + 1; j < 256; ++j) {
      EXPECT_GT(distance(a, kUnitNormalTable[j]), 0.05) << i << " and " << j << " coincide";
      EXPECT_GT(distance(opposite, kUnitNormalTable[j]), 0.01)
          << i << " and " << j << " are opposite";
    }
  }
}

TEST(UnitNormalTable, EncodingARowGivesItsIndex) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(encodeUnitNormal(kUnitNormalTable[i]), i);
}

// The encoded row of any direction is the nearest one by brute force, and it lies within
// 16 degrees, so the byte loses little of a computed normal.
TEST(UnitNormalTable, EncodesEveryDirectionToItsNearestRowWithin16Degrees) {
  std::mt19937 rng(20);
  const double limit = std::cos(16.0 * M_PI / 180.0);
  for (int trial = 0; trial < 20000; ++trial) {
    const Point3F n = randomDirection(rng);
    const int index = encodeUnitNormal(n);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 256);
    const double found = distance(n, kUnitNormalTable[index]);
    for (int j = 0; j < 256; ++j) ASSERT_LE(found, distance(n, kUnitNormalTable[j]) + 1e-9);
    EXPECT_GE(dot(n, kUnitNormalTable[index]), limit);
  }
}

// Plain Euclidean distance: a long vector still finds the row it points along, and a vector with
// no distance (not a number) falls back to row 0.
TEST(UnitNormalTable, EncodesLongAndUndefinedVectors) {
  const Point3F& row = kUnitNormalTable[77];
  EXPECT_EQ(encodeUnitNormal(Point3F(row.x * 10, row.y * 10, row.z * 10)), 77);
  EXPECT_EQ(encodeUnitNormal(Point3F(NAN, 0, 0)), 0);
}

}  // namespace
