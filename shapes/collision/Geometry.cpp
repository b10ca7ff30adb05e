#include "shapes/collision/Geometry.h"

namespace QZ {

namespace {

float component(const Point3F& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

bool oppositeSigns(float a, float b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

}  // namespace

bool pointInTriangle(const Point3F& p, const Point3F& n, const Point3F& a, const Point3F& b,
                     const Point3F& c) {
  const float ax = absoluteValue(n.x), ay = absoluteValue(n.y), az = absoluteValue(n.z);
  int u = 0, v = 1;  // the axes kept: z dominant by default
  if (ay > ax && ay > az) {
    u = 0, v = 2;
  } else if (ax > ay && ax > az) {
    u = 1, v = 2;
  }
  auto side = [&](const Point3F& from, const Point3F& to) {
    const float eu = component(to, u) - component(from, u);
    const float ev = component(to, v) - component(from, v);
    const float wu = component(p, u) - component(from, u);
    const float wv = component(p, v) - component(from, v);
    return eu * wv - ev * wu;
  };
  const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
  return !oppositeSigns(ab, bc) && !oppositeSigns(bc, ca);
}

bool segmentHitsBox(const Point3F& s, const Point3F& e, const Point3F& lo, const Point3F& hi,
                    float* fraction) {
  for (int axis = 0; axis < 3; ++axis) {
    const float sa = component(s, axis), ea = component(e, axis);
    float num = 0, den = 0;
    if (sa > component(hi, axis) && ea <= component(hi, axis)) {
      num = sa - component(hi, axis);
      den = sa - ea;
    } else if (sa < component(lo, axis) && ea >= component(lo, axis)) {
      num = component(lo, axis) - sa;
      den = ea - sa;
    } else {
      continue;
    }
    // The other two coordinates at the crossing, multiplied through by den (> 0).
    bool inside = true;
    for (int other = 0; other < 3 && inside; ++other) {
      if (other == axis) continue;
      const float so = component(s, other), eo = component(e, other);
      const float at = so * den + (eo - so) * num;
      inside = at > component(lo, other) * den && at < component(hi, other) * den;
    }
    if (inside) {
      *fraction = num / den;
      return true;
    }
  }
  const bool startInside =
      s.x >= lo.x && s.x <= hi.x && s.y >= lo.y && s.y <= hi.y && s.z >= lo.z && s.z <= hi.z;
  if (startInside) *fraction = 0;
  return startInside;
}

bool segmentHitsGrownBox(float r, const Point3F& s, const Point3F& e, const Point3F& lo,
                         const Point3F& hi, float* fraction) {
  return segmentHitsBox(s, e, Point3F(lo.x - r, lo.y - r, lo.z - r),
                        Point3F(hi.x + r, hi.y + r, hi.z + r), fraction);
}

bool sphereBoxDistance(float radiusSquared, const Point3F& c, const Point3F& lo, const Point3F& hi,
                       float* distanceSquared) {
  float d = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float v = component(c, axis);
    const float outside = v < component(lo, axis)   ? component(lo, axis) - v
                          : v > component(hi, axis) ? v - component(hi, axis)
                                                    : 0.0f;
    d += outside * outside;
  }
  *distanceSquared = d;
  return d < radiusSquared;
}

bool orientedBoxesOverlap(const float a[3], const float b[3], const TMat3F& bInA,
                          float overlapsA[3], float overlapsB[3]) {
  // Rows of a row-vector matrix are B's axes in A's space: c[j][i] = A_j . B_i.
  float c[3][3], absC[3][3];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[j][i] = bInA.m[i][j];
      absC[j][i] = absoluteValue(c[j][i]);
    }
  }
  const float t[3] = {bInA.translation.x, bInA.translation.y, bInA.translation.z};
  for (int j = 0; j < 3; ++j) {  // A's face axes
    const float rb = b[0] * absC[j][0] + b[1] * absC[j][1] + b[2] * absC[j][2];
    overlapsA[j] = a[j] + rb - absoluteValue(t[j]);
    if (overlapsA[j] < 0) return false;
  }
  for (int i = 0; i < 3; ++i) {  // B's face axes
    const float ra = a[0] * absC[0][i] + a[1] * absC[1][i] + a[2] * absC[2][i];
    const float along = t[0] * c[0][i] + t[1] * c[1][i] + t[2] * c[2][i];
    overlapsB[i] = ra + b[i] - absoluteValue(along);
    if (overlapsB[i] < 0) return false;
  }
  for (int j = 0; j < 3; ++j) {  // A_j x B_i
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    for (int i = 0; i < 3; ++i) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      const float along = absoluteValue(t[j2] * c[j1][i] - t[j1] * c[j2][i]);
      const float ra = a[j1] * absC[j2][i] + a[j2] * absC[j1][i];
      const float rb = b[i1] * absC[j][i2] + b[i2] * absC[j][i1];
      if (along > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace QZ
