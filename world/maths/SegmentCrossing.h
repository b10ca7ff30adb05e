#pragma once
// Where a segment crosses one face plane of a box, for the box hit tests of
// ground objects.

#include "Core/code/Point.h"

enum class Axis { X = 0, Y = 1, Z = 2 };

// The segment a-b against the plane at `plane` on `axis`: when the ends lie
// on different sides (or one on the plane), `out` is the crossing and the
// result is 1 when it lies strictly within the box on the two other axes,
// else 0. A segment that does not cross sets `out` to a + (1000, 1000, 1000)
// and gives 0.
int segmentCrossesBoxFace(Axis axis, const Point3F& a, const Point3F& b, const Point3F& boxMin,
                          const Point3F& boxMax, float plane, Point3F& out);
