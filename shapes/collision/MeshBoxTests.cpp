// The tests of a mesh frame's bounding box, and the export of its triangles.

#include "shapes/collision/Geometry.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace QZ {

bool CelAnimMesh::lineHitsBox(int32_t frame, const Point3F& start, const Point3F& end,
                              float* fraction) const {
  Point3F lo, hi;
  return getBox(frame, &lo, &hi) && segmentHitsBox(start, end, lo, hi, fraction);
}

bool CelAnimMesh::planeTouchesBox(int32_t frame, const Point3F& n, float distance) const {
  Point3F lo, hi;
  if (!getBox(frame, &lo, &hi)) return false;
  const Point3F centre = (lo + hi) * 0.5f;
  const Point3F h = (hi - lo) * 0.5f;
  const float m = dotProduct(n, centre) - distance;
  if (m < 0) return true;
  if (dotProduct(h, h) < m * m) return false;
  return m < absoluteValue(n.x * h.x) + absoluteValue(n.y * h.y) + absoluteValue(n.z * h.z);
}

bool CelAnimMesh::sweptSphereHitsBox(int32_t frame, const Point3F& start, const Point3F& end,
                                     float radius, float* fraction) const {
  Point3F lo, hi;
  return getBox(frame, &lo, &hi) && segmentHitsGrownBox(radius, start, end, lo, hi, fraction);
}

bool CelAnimMesh::sphereTouchesBox(int32_t frame, const Point3F& centre, float radius) const {
  Point3F lo, hi;
  float distanceSquared = 0;
  return getBox(frame, &lo, &hi) &&
         sphereBoxDistance(radius * radius, centre, lo, hi, &distanceSquared);
}

bool CelAnimMesh::boxTouchesBox(int32_t frame, TMat3F& transform, const float halfExtents[3],
                                float overlapsThis[3], float overlapsOther[3]) const {
  Point3F lo, hi;
  if (!getBox(frame, &lo, &hi)) return false;
  const Point3F h = (hi - lo) * 0.5f;
  transform.translation -= lo + h;  // relative to this box's centre
  transform.flags |= TMat3F::HasTranslation;
  const float half[3] = {h.x, h.y, h.z};
  return orientedBoxesOverlap(half, halfExtents, transform, overlapsThis, overlapsOther);
}

void CelAnimMesh::exportTriangles(int32_t frame, const TMat3F* transform,
                                  TriangleSoup& soup) const {
  if (frame < 0 || frame >= frames.count()) return;
  const int32_t base = int32_t(soup.vertices.count());
  for (int32_t i = 0; i < verticesPerFrame; ++i) {
    Point3F v = vertex(frame, i);
    if (transform != nullptr) {
      Point3F moved;
      v = mulPointByMatrix(v, *transform, moved);
    }
    soup.vertices.push_back(v);
  }
  for (std::ptrdiff_t i = 0; i < faces.count(); ++i) {
    const Face& f = *faces.at(i);
    soup.faces.push_back({base + f.a, base + f.b, base + f.c, f.material});
  }
}

}  // namespace QZ
