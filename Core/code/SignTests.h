#pragma once
// Exact signs of integer dot products for fixed-point geometry: +1 for zero or positive, else -1.

#include <cstdint>

#include "Core/code/Point.h"

int32_t fixedDotSign2(const Point2I& a, const Point2I& b);
int32_t fixedDotSign3(const Point3I& a, const Point3I& b);
int32_t fixedPlaneSign(const Point3I& a, const Point3I& b, uint32_t d);  // a . b + d, d unsigned
