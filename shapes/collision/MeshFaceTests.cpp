// The tests of a line, a plane and a sphere against a mesh frame's faces and vertices.

#include <cmath>

#include "shapes/UnitNormalTable.h"
#include "shapes/collision/Geometry.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace QZ {

bool CelAnimMesh::lineHitsFaces(int32_t frame, const Point3F& s, const Point3F& e,
                                CollisionList::Entry& entry, float boxFraction) const {
  if (frame < 0 || frame >= frames.count()) return false;
  const Point3F d = e - s;
  float best = entry.fraction;
  int32_t hit = -1;
  Point3F hitNormal{0, 0, 0};
  for (std::ptrdiff_t i = 0; i < faces.count(); ++i) {
    const Face& f = *faces.at(i);
    const Point3F v0 = vertex(frame, f.a), v1 = vertex(frame, f.b), v2 = vertex(frame, f.c);
    const Point3F n = cross(v1 - v2, v0 - v2);
    const float q = dotProduct(n, d);
    if (!(q < 0)) continue;  // only faces turned towards the segment
    const float t = (dotProduct(n, v2) - dotProduct(n, s)) / q;
    // A face hit well before the box was entered is a face of the far side seen through.
    if (!(t > 0.9f * boxFraction) || !(t <= best)) continue;
    if (!pointInTriangle(s + d * t, n, v0, v1, v2)) continue;
    best = t;
    hit = int32_t(i);
    hitNormal = n;
  }
  if (hit < 0) return false;
  entry.fraction = best;
  entry.normal = hitNormal;
  entry.face = hit;
  entry.material = uint32_t(faces.at(hit)->material);
  return true;
}

bool CelAnimMesh::planeDeepestVertex(int32_t frame, const Point3F& n, float distance,
                                     CollisionList::Entry& entry) const {
  entry.depth = 0;
  if (frame < 0 || frame >= frames.count()) return false;
  int32_t deepest = -1;
  for (int32_t i = 2; i < verticesPerFrame; ++i) {  // 0 and 1 are the box corners
    const Point3F v = vertex(frame, i);
    const float s = dotProduct(n, v) - distance;
    if (s < entry.depth) {
      entry.depth = s;
      entry.point = v;
      deepest = i;
    }
  }
  if (deepest < 0) return false;
  const PackedVertex& p = *packedVertices.at(frames.at(frame)->firstVertex + deepest);
  entry.material = 0;
  entry.normal = kUnitNormalTable[p.normal];
  entry.depth = -entry.depth;
  return true;
}

namespace {

Point3F unit(const Point3F& v) {
  Point3F u = v;
  return u.normalize();
}

}  // namespace

bool CelAnimMesh::sphereTouchesFaces(int32_t frame, const Point3F& p, float r,
                                     CollisionList& list) const {
  if (frame < 0 || frame >= frames.count()) return false;
  const int32_t before = list.count();
  for (std::ptrdiff_t i = 0; i < faces.count(); ++i) {
    const Face& f = *faces.at(i);
    const Point3F v[3] = {vertex(frame, f.a), vertex(frame, f.b), vertex(frame, f.c)};
    const Point3F raw = cross(v[1] - v[2], v[0] - v[2]);
    if (dotProduct(raw, raw) == 0) continue;  // no area, no plane
    const Point3F n = unit(raw);
    const float d = dotProduct(n, p) - dotProduct(n, v[0]);
    if (!(d >= 0 && d < r)) continue;
    const Point3F q = p - n * d;
    const float reach = r * r - d * d;
    auto add = [&](const Point3F& point) {
      CollisionList::Entry* entry = list.append();
      if (entry == nullptr) return;
      *entry = {0, point, n, d, uint32_t(f.material), int32_t(i), 0};
    };
    if (pointInTriangle(q, n, v[0], v[1], v[2])) {
      add(q);
      continue;
    }
    for (int edge = 0; edge < 3; ++edge) {
      const Point3F& first = v[edge];
      const Point3F along = v[(edge + 1) % 3] - first;
      const float length = std::sqrt(dotProduct(along, along));
      if (length == 0) continue;
      const Point3F u = along / length;
      const float s = dotProduct(q - first, u);
      const Point3F o = first + u * s;
      const Point3F off = q - o;
      const float e2 = dotProduct(off, off);
      if (e2 > reach) continue;
      if (s < 0 && reach - e2 < s * s) continue;
      if (s > length && reach - e2 < (s - length) * (s - length)) continue;
      add(first + u * (s < 0 ? 0 : s > length ? length : s));
      break;
    }
  }
  return list.count() > before;
}

}  // namespace QZ
