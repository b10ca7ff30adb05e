// The sphere and box tests against the view volume, with the code inherited from the parent.

#include <cmath>

#include "shapes/camera/Camera.h"
#include "shapes/collision/BoundingBox.h"

namespace QZ {

namespace {

using namespace visibility;

bool passesThrough(uint32_t inherited) { return inherited == kInside || inherited == kOutside; }

}  // namespace

uint32_t Camera::testSphere(const Point3F& centre, float radius) const {
  uint32_t inherited = inheritedVisibility();
  if (passesThrough(inherited)) return inherited;
  Point3F c;
  mulPointByMatrix(centre, stack_.top(), c);
  const float r = radius;
  if (kind_ == kOrthographic) {
    bool inside = world_.x0 <= c.x && c.x < world_.x1 && world_.y1 <= c.z && c.z < world_.y0 &&
                  near_ <= c.y && c.y < far_;
    return inside ? kInside : kOutside;
  }
  const float* s = slopes_;
  const float* l = slopeLengths_;
  uint32_t code = kInside;
  if (c.x - r * l[1] > s[1] * c.y) return kOutside;  // wholly right
  if (c.x - r * l[0] < s[0] * c.y) code = kLeft;
  if (c.x + r * l[0] < s[0] * c.y) return kOutside;  // wholly left
  if (c.x + r * l[1] > s[1] * c.y) code |= kRight;
  if (c.z - r * l[2] > s[2] * c.y) return kOutside;  // wholly above
  if (c.z - r * l[3] < s[3] * c.y) code |= kBelow;
  if (c.z + r * l[3] < s[3] * c.y) return kOutside;  // wholly below
  if (c.z + r * l[2] > s[2] * c.y) code |= kAbove;
  if (c.y - r < near_) code |= kNear;
  if (c.y + r < near_) return kOutside;
  if (c.y - r > far_) return kOutside;
  if (c.y + r >= far_) code |= kFar;
  return code;
}

uint32_t Camera::testBox(const Point3F& boxMin, const Point3F& boxMax, float farDistance) const {
  uint32_t inherited = inheritedVisibility();
  if (passesThrough(inherited)) return inherited;
  if (kind_ == kOrthographic) return kInside;
  uint32_t planes = inherited == kTestAll ? kCameraPlanes : inherited & kCameraPlanes;
  const float farLimit = farDistance < 0 ? far_ : farDistance;

  const TMat3F& top = stack_.top();
  Point3F middle = (boxMin + boxMax) * 0.5f;
  Point3F half = (boxMax - boxMin) * 0.5f;
  float radius = std::sqrt(dotProduct(half, half));
  Point3F c;
  mulPointByMatrix(middle, top, c);

  // Each plane as a unit outward normal n and an offset: n . p - offset > 0 outside.
  struct Plane {
    uint32_t bit;
    Point3F normal;
    float offset;
  };
  const float* s = slopes_;
  const float* l = slopeLengths_;
  const Plane all[6] = {
      {kNear, {0, -1, 0}, -near_},
      {kFar, {0, 1, 0}, farLimit},
      {kLeft, Point3F{-1, s[0], 0} / l[0], 0},
      {kRight, Point3F{1, -s[1], 0} / l[1], 0},
      {kAbove, Point3F{0, -s[2], 1} / l[2], 0},
      {kBelow, Point3F{0, s[3], -1} / l[3], 0},
  };
  uint32_t code = planes;
  for (const Plane& plane : all) {
    if (!(planes & plane.bit)) continue;
    float distance = dotProduct(plane.normal, c) - plane.offset;
    if (distance > radius) return kOutside;
    if (distance < -radius) {
      code &= ~plane.bit;
      continue;
    }
    // The box's own extent along the normal, through the object's axes in camera space.
    float extent = 0;
    for (int axis = 0; axis < 3; axis++) {
      Point3F direction{top.m[axis][0], top.m[axis][1], top.m[axis][2]};
      float size = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
      extent += std::fabs(size * dotProduct(direction, plane.normal));
    }
    if (distance > extent) return kOutside;
    if (distance < -extent) code &= ~plane.bit;
  }
  return code;
}

uint32_t Camera::testBoundingBox(const BoundingBox& box) const {
  return testBox(box.boxMin, box.boxMax, far_);
}

}  // namespace QZ
