#pragma once
// QZ::BoundingBox: a sphere and an axis-aligned box around something drawn or tested. Mesh drawing
// builds one a drawn frame (sphere part zero) for the camera's box test. The tests take a
// transform that places the other thing's points in this box's space.

#include <cstdint>

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"

namespace QZ {

class BoundingBox {
 public:
  // Outcode bits of a point against the box.
  static constexpr uint32_t kBelowX = 1, kAboveX = 2, kBelowY = 4, kAboveY = 8, kBelowZ = 16,
                            kAboveZ = 32;

  BoundingBox() = default;
  virtual ~BoundingBox() = default;

  // The sphere test and then the box test of the other box.
  virtual bool overlaps(const TMat3F& otherToThis, const BoundingBox& other) const;
  // False only when both ends lie beyond one face of the box.
  virtual bool segmentTest(const TMat3F& otherToThis, const Point3F& a, const Point3F& b) const;
  // False only when all eight corners of the other box lie beyond one face of this box.
  virtual bool boxTest(const TMat3F& otherToThis, const BoundingBox& other) const;
  // The centres no farther apart than the sum of the radii (by the fast approximate length).
  virtual bool sphereTest(const TMat3F& otherToThis, const BoundingBox& other) const;

  uint32_t outcode(const Point3F& p) const;

  Point3F sphereCentre{0, 0, 0};
  float sphereRadius = 0;
  Point3F boxMin{0, 0, 0};
  Point3F boxMax{0, 0, 0};
};

}  // namespace QZ
