#pragma once
// Where a projectile's path meets an aircraft: the crossing of the segment
// with the aircraft's shape nearest its start, on the node it belongs to.
// The damage code then finds the part (the damage zone) of that node.

#include <cstdint>

#include "Core/code/Point.h"

namespace aircraft {

class PlaneDisplay;

struct LineHit {
  int32_t node = -1;
  Point3F point{0.0f, 0.0f, 0.0f};   // object coordinates, metres
  Point3F normal{0.0f, 0.0f, 1.0f};  // object coordinates
};

// `start` and `end` in world metres; false when the segment misses the shape
// or its first crossing is on no node.
bool firstLineHit(PlaneDisplay& display, const Point3F& start, const Point3F& end, LineHit& hit);

}  // namespace aircraft
