#include "shapes/collision/BoundingBox.h"

namespace QZ {

uint32_t BoundingBox::outcode(const Point3F& p) const {
  uint32_t code = 0;
  if (p.x < boxMin.x) code |= kBelowX;
  if (p.x > boxMax.x) code |= kAboveX;
  if (p.y < boxMin.y) code |= kBelowY;
  if (p.y > boxMax.y) code |= kAboveY;
  if (p.z < boxMin.z) code |= kBelowZ;
  if (p.z > boxMax.z) code |= kAboveZ;
  return code;
}

bool BoundingBox::overlaps(const TMat3F& t, const BoundingBox& other) const {
  return sphereTest(t, other) && boxTest(t, other);
}

bool BoundingBox::segmentTest(const TMat3F& t, const Point3F& a, const Point3F& b) const {
  Point3F ta, tb;
  mulPointByMatrix(a, t, ta);
  mulPointByMatrix(b, t, tb);
  return (outcode(ta) & outcode(tb)) == 0;
}

bool BoundingBox::boxTest(const TMat3F& t, const BoundingBox& other) const {
  uint32_t shared = kBelowX | kAboveX | kBelowY | kAboveY | kBelowZ | kAboveZ;
  for (int corner = 0; corner < 8 && shared != 0; ++corner) {
    const Point3F p((corner & 1) ? other.boxMax.x : other.boxMin.x,
                    (corner & 2) ? other.boxMax.y : other.boxMin.y,
                    (corner & 4) ? other.boxMax.z : other.boxMin.z);
    Point3F moved;
    shared &= outcode(mulPointByMatrix(p, t, moved));
  }
  return shared == 0;
}

bool BoundingBox::sphereTest(const TMat3F& t, const BoundingBox& other) const {
  Point3F centre;
  mulPointByMatrix(other.sphereCentre, t, centre);
  return vectorLengthFast(centre - sphereCentre) <= sphereRadius + other.sphereRadius;
}

}  // namespace QZ
