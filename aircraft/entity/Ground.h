#pragma once
// The ground as an aircraft sees it: height and class under a point and the
// terrain's rectangle. The terrain answers by default; a test puts flat
// ground of its own.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

namespace aircraft {

struct GroundQueries {
  float (*height)(const Point3F& p) = nullptr;  // metres
  int32_t (*type)(const Point3F& p) = nullptr;  // ground class, 4 water
  RectF (*bounds)() = nullptr;                  // metres
};

// A null member keeps the terrain's answer.
void setGroundQueries(const GroundQueries& queries);
void resetGroundQueries();

float groundHeight(const Point3F& p);
int32_t groundType(const Point3F& p);
RectF groundBounds();

inline constexpr int32_t kGroundWaterClass = 4;

}  // namespace aircraft
