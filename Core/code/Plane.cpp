#include "Core/code/Plane.h"

#include <cassert>
#include <initializer_list>

bool intersectLinePlane(const PlaneF& plane, const Point3F& a, const Point3F& b, Point3F* out) {
  Point3F dir = b - a;
  float denom = dotProduct(plane.normal, dir);
  if (denom == 0.0f) return false;
  float num = -(dotProduct(plane.normal, a) + plane.d);
  // t = num / denom in [0, 1], tested without dividing.
  if (denom > 0.0f ? (num < 0.0f || num > denom) : (num > 0.0f || num < denom)) return false;
  *out = a + dir * (num / denom);
  return true;
}

namespace {

int sideOf(const PlaneF& plane, const Point3F& p) {
  float s = dotProduct(plane.normal, p);
  return s > -plane.d ? 1 : s < -plane.d ? -1 : 0;
}

struct SideWriter {
  PolygonF& polygon;
  int32_t count = 0;
  bool touched = false;
  bool& overflow;

  void add(const Point3F& p) {
    if (count >= polygon.capacity)
      overflow = true;
    else
      polygon.points[count++] = p;
  }
};

}  // namespace

bool PlaneF::split(const PolygonF& polygon, PolygonF& front, PolygonF& back) const {
  assert(polygon.points != front.points && polygon.points != back.points);
  if (polygon.count < 3) {
    front.count = back.count = 0;
    return false;
  }
  bool overflow = false;
  SideWriter f{front, 0, false, overflow}, b{back, 0, false, overflow};

  Point3F prev = polygon.points[polygon.count - 1];
  int prevSide = sideOf(*this, prev);
  for (int32_t i = 0; i < polygon.count; i++) {
    const Point3F& cur = polygon.points[i];
    int side = sideOf(*this, cur);
    Point3F cross;
    if (side == 0) {
      f.add(cur);
      b.add(cur);
    } else if (side < 0 && prevSide <= 0) {
      b.add(cur);
      b.touched = true;
    } else if (side > 0 && prevSide >= 0) {
      f.add(cur);
      f.touched = true;
    } else if (intersectLinePlane(*this, prev, cur, &cross)) {
      f.add(cross);
      b.add(cross);
      (side > 0 ? f : b).add(cur);
      (side > 0 ? f : b).touched = true;
    }
    prev = cur;
    prevSide = side;
  }

  for (SideWriter* s : {&f, &b}) {
    if (s->count < 3) {
      s->count = 0;
      s->touched = false;
    }
  }
  if (!f.touched && !b.touched) {
    // In the plane, or both parts collapsed: the front takes the whole polygon.
    f.count = 0;
    for (int32_t i = 0; i < polygon.count; i++) f.add(polygon.points[i]);
  }
  if (overflow) {
    front.count = back.count = 0;
    return false;
  }
  front.count = f.count;
  back.count = b.count;
  return front.count > 0 && back.count > 0;
}
