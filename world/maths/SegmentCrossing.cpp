#include "world/maths/SegmentCrossing.h"

namespace {

float& component(Point3F& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
float component(const Point3F& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

}  // namespace

int segmentCrossesBoxFace(Axis axis, const Point3F& a, const Point3F& b, const Point3F& boxMin,
                          const Point3F& boxMax, float plane, Point3F& out) {
  const int k = int(axis);
  const float ak = component(a, k), bk = component(b, k);
  const bool between = (ak <= plane && plane <= bk) || (bk <= plane && plane <= ak);
  if (ak == bk || !between) {
    out = a + Point3F(1000.0f, 1000.0f, 1000.0f);
    return 0;
  }
  const float t = (bk - plane) / (bk - ak);
  out = b - (b - a) * t;
  component(out, k) = plane;
  for (int other = 0; other < 3; ++other) {
    if (other == k) continue;
    const float v = component(out, other);
    if (!(v > component(boxMin, other) && v < component(boxMax, other))) return 0;
  }
  return 1;
}
