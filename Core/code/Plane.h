#pragma once
// Planes: the points p with normal . p + d = 0; the side where normal . p + d > 0 is the front.

#include "Core/code/Point.h"

// A polygon's points in order, in storage that belongs to the caller. capacity is the room in
// points that an operation writing the polygon may fill.
struct PolygonF {
  int32_t count;
  Point3F* points;
  int32_t capacity;
};

struct PlaneF {
  Point3F normal;
  float d;

  PlaneF() = default;  // unset
  constexpr PlaneF(const Point3F& normal, float d) : normal(normal), d(d) {}

  // Cuts the polygon into a front and a back part; true when both hold points. A convex polygon
  // of n points needs room for n + 2 points on each side: when a side runs out of room, both
  // counts are 0 and the result is false.
  bool split(const PolygonF& polygon, PolygonF& front, PolygonF& back) const;
};

// Where the segment from a to b crosses the plane, both ends included; false when it is parallel
// to the plane or does not reach it.
bool intersectLinePlane(const PlaneF& plane, const Point3F& a, const Point3F& b, Point3F* out);
