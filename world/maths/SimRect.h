#pragma once
// Integer rectangle tests of the simulation.

#include "Core/code/Rect.h"

// The overlap of a and b (written to out when out is not null); false when
// they do not overlap. Only the lower-left corners are ordered first.
bool intersectRectI(const RectI& a, const RectI& b, RectI* out);
bool rectContainsPoint(const RectI& r, const Point2I& p);
