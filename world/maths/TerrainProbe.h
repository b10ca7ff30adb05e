#pragma once
// The ground under a point as the world's objects ask for it: height,
// normal and the ground class (4: water). The terrain answers by default;
// a flight runner or a test may put its own ground in its place.

#include <cstdint>

#include "Core/code/Point.h"

struct TerrainProbe {
  float (*height)(const Point3F& metres) = nullptr;
  void (*normal)(const Point3F& metres, Point3F& out) = nullptr;
  int32_t (*groundClass)(const Point3F& metres) = nullptr;
};

inline constexpr int32_t kGroundClassWater = 4;

void setTerrainProbe(const TerrainProbe& probe);  // a null member: the terrain's answer
void resetTerrainProbe();

float groundHeightAt(const Point3F& metres);
Point3F groundNormalAt(const Point3F& metres);  // unit length
bool isWaterAt(const Point3F& metres);
