#pragma once
// The small plane geometry of the relief: distances to a segment and the
// smooth easing of one height into another.

#include <algorithm>
#include <cmath>

namespace reliefgen {

inline double distanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// 0 at 0, 1 at 1 and beyond, with no slope at either end.
inline double smoothStep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace reliefgen
