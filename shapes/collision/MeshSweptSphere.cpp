// A sphere swept along a segment against a mesh frame's faces: a cylinder of the sphere's radius
// about the segment against the faces' edges, and the segment's axis against their interiors.

#include <cmath>
#include <vector>

#include "shapes/collision/Geometry.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace QZ {

namespace {

struct Axial {
  Point3F position;
  float along;     // distance along the axis from the start
  Point3F offset;  // perpendicular offset from the axis
};

struct EdgeContact {
  Point3F offset;
  float fraction;
};

// An edge (offsets p, q at axial distances a0 <= a1) against the cylinder; true with the contact
// when it is met before `best`.
bool edgeTest(const Point3F& p, const Point3F& q, float a0, float a1, float r, float l, float best,
              EdgeContact* contact) {
  float lo = 0, hi = 1;  // fractions along the edge
  if (a0 < 0) {
    if (a1 < 0) return false;
    lo = -a0 / (a1 - a0);
  }
  if (a1 / l > best) {
    if (a0 / l > best) return false;
    hi = (best - a0 / l) / ((a1 - a0) / l);
  }
  const Point3F d = q - p;
  const float dd = dotProduct(d, d);
  if (dd == 0) {  // the edge runs along the axis
    if (!(dotProduct(p, p) < r * r)) return false;
  } else {
    const float mPrime = -dotProduct(p, d);
    const float disc = dotProduct(p, p) * dd - mPrime * mPrime;
    if (!(disc < dd * r * r)) return false;
    const float i = 1.0f / std::sqrt(dd);
    const float x = 1 - disc * i * i / (r * r);
    const float h = r * -0.699f * (x - 2.2772102f) * (x + 0.07978539f);  // ~ r sqrt(x)
    const float m = mPrime * i;
    const float exit = (m + h) * i, entry = (m - h) * i;
    if (exit < lo || entry > hi) return false;
    if (entry > lo) lo = entry;
  }
  contact->offset = p + d * lo;
  contact->fraction = (a0 + (a1 - a0) * lo) / l;
  return true;
}

}  // namespace

bool CelAnimMesh::sweptSphereHitsFaces(int32_t frame, const Point3F& s, const Point3F& e, float r,
                                       CollisionList::Entry& entry) const {
  if (frame < 0 || frame >= frames.count()) return false;
  const float l = std::sqrt(dotProduct(e - s, e - s));
  if (!(l > 0)) return false;  // a segment of no length has no direction to sweep along
  const Point3F u = (e - s) / l;
  const float k = dotProduct(u, s);
  static std::vector<Axial> scratch;  // main thread only
  scratch.resize(size_t(verticesPerFrame));
  for (int32_t i = 0; i < verticesPerFrame; ++i) {
    Axial& a = scratch[size_t(i)];
    a.position = vertex(frame, i);
    a.along = dotProduct(u, a.position) - k;
    a.offset = (a.position - s) - u * a.along;
  }
  float best = entry.fraction;
  int32_t hitFace = -1;
  bool edgeHit = false;
  Point3F contactOffset{0, 0, 0}, faceNormal{0, 0, 0}, contactPoint{0, 0, 0};
  const Point3F origin(0, 0, 0);
  for (std::ptrdiff_t i = 0; i < faces.count(); ++i) {
    const Face& f = *faces.at(i);
    // A mesh made in memory may not have built its sharing flags: then every edge is tested.
    const uint8_t shared = faceSharing.count() == faces.count() ? *faceSharing.at(i) : 0;
    const int32_t ends[3][2] = {{f.a, f.b}, {f.b, f.c}, {f.c, f.a}};
    const uint8_t edgeFlags[3] = {kSharesAB, kSharesBC, kSharesCA};
    for (int edge = 0; edge < 3; ++edge) {
      if (shared & edgeFlags[edge]) continue;  // tested with an earlier face
      const Axial* p = &scratch[size_t(ends[edge][0])];
      const Axial* q = &scratch[size_t(ends[edge][1])];
      if (p->along > q->along) std::swap(p, q);
      EdgeContact contact;
      if (!edgeTest(p->offset, q->offset, p->along, q->along, r, l, best, &contact)) continue;
      best = contact.fraction;
      contactOffset = contact.offset;
      hitFace = int32_t(i);
      edgeHit = true;
    }
    const Axial& a = scratch[size_t(f.a)];
    const Axial& b = scratch[size_t(f.b)];
    const Axial& c = scratch[size_t(f.c)];
    if (!pointInTriangle(origin, u, a.offset, b.offset, c.offset)) continue;
    const Point3F n = cross(b.position - c.position, a.position - c.position);
    const float q = dotProduct(n, u) * l;
    const float w = dotProduct(n, c.position) - dotProduct(n, s);
    // Facing the segment, met before the best so far, and not behind its start.
    if (q < 0 && q * best < w && w <= 0) {
      best = w / q;
      faceNormal = n;
      contactPoint = s + u * (l * best);
      hitFace = int32_t(i);
      edgeHit = false;
    }
  }
  if (hitFace < 0) return false;
  const Face& f = *faces.at(hitFace);
  if (edgeHit) {
    contactPoint = s + u * (l * best) + contactOffset;
    faceNormal =
        cross(vertex(frame, f.b) - vertex(frame, f.c), vertex(frame, f.a) - vertex(frame, f.c));
  }
  entry.fraction = best;
  entry.point = contactPoint;
  entry.normal = faceNormal;
  entry.material = uint32_t(f.material);
  entry.face = hitFace;
  return true;
}

}  // namespace QZ
