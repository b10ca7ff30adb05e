#pragma once
// The geometric tests that the mesh collision tests share.

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"

namespace QZ {

inline float absoluteValue(float x) { return x < 0 ? -x : x; }

inline Point3F cross(const Point3F& a, const Point3F& b) {
  Point3F out;
  return crossProduct(a, b, out);
}

// Whether p lies inside triangle abc or on its border, judged in the plane that drops the normal's
// dominant axis.
bool pointInTriangle(const Point3F& p, const Point3F& normal, const Point3F& a, const Point3F& b,
                     const Point3F& c);

// Where the segment enters the box through a face (the crossing strictly inside the face), or 0
// when it starts inside; false when it does neither.
bool segmentHitsBox(const Point3F& start, const Point3F& end, const Point3F& minimum,
                    const Point3F& maximum, float* fraction);
bool segmentHitsGrownBox(float radius, const Point3F& start, const Point3F& end,
                         const Point3F& minimum, const Point3F& maximum, float* fraction);

// The squared distance from the centre to the box (0 inside); true when below radiusSquared.
bool sphereBoxDistance(float radiusSquared, const Point3F& centre, const Point3F& minimum,
                       const Point3F& maximum, float* distanceSquared);

// The separating-axis test of box A and box B (both centred on their origins, given by half
// extents), `bInA` placing B in A's space. The overlaps along A's and B's face axes are stored.
bool orientedBoxesOverlap(const float halfA[3], const float halfB[3], const TMat3F& bInA,
                          float overlapsA[3], float overlapsB[3]);

}  // namespace QZ
