// What differs between the perspective and the orthographic camera: the projection matrix, the
// view-volume box and the size of a radius on the screen.

#include <algorithm>
#include <cmath>

#include "shapes/camera/Camera.h"

namespace QZ {

namespace {

constexpr float kMinimumDepth = 0.001f;  // a point at or behind the camera

void clearMatrix(TMat3F& m) {
  for (auto& row : m.m)
    for (float& value : row) value = 0;
  m.translation = {0, 0, 0};
  m.flags = TMat3F::HasRotation | TMat3F::HasTranslation | TMat3F::HasScale;  // 7
}

Point3F absolute(const Point3F& p) { return {std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}; }

Point3F rowOf(const TMat3F& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

void growToContain(Box3F& box, const Point3F& p) {
  box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y),
                 std::min(box.minimum.z, p.z)};
  box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y),
                 std::max(box.maximum.z, p.z)};
}

}  // namespace

// Rows act on (x, y, z): x' = x / hw - y cx / (hw n), y' = z / hh - y cy / (n hh),
// z' = (y / n - 1) / (1 - n / f).
void PerspectiveCamera::buildProjection() {
  kind_ = kPerspective;
  TMat3F& m = projection_;
  clearMatrix(m);
  const float hw = worldScale_.x, hh = worldScale_.y, n = near_;
  const float depthScale = 1.0f / (1.0f - n / far_);
  m.m[0][0] = 1.0f / hw;
  m.m[1][0] = -worldCentre_.x / (hw * n);
  m.m[2][1] = 1.0f / hh;
  m.m[1][1] = -worldCentre_.y / (n * hh);
  m.m[1][2] = depthScale / n;
  m.translation.z = -depthScale;
}

// x' = (x - cx) / hw, y' = (z - cy) / hh, z' = (y - n) / (f - n).
void OrthographicCamera::buildProjection() {
  kind_ = kOrthographic;
  TMat3F& m = projection_;
  clearMatrix(m);
  const float hw = worldScale_.x, hh = worldScale_.y;
  m.m[0][0] = 1.0f / hw;
  m.translation.x = -worldCentre_.x / hw;
  m.m[2][1] = 1.0f / hh;
  m.translation.y = -worldCentre_.y / hh;
  m.m[1][2] = 1.0f / (far_ - near_);
  m.translation.z = -near_ / (far_ - near_);
}

Box3F PerspectiveCamera::getViewVolumeBox(float distance) const {
  const float d = distance < 0 ? far_ : distance;
  const TMat3F& placement = cameraToWorld_;
  Point3F position = placement.translation;
  Point3F centre = position + rowOf(placement, 1) * d;
  float halfAcross = std::fabs(world_.x0) * d / near_;
  float halfUp = std::fabs(world_.y1) * d / near_;
  Point3F reach =
      absolute(rowOf(placement, 0)) * halfAcross + absolute(rowOf(placement, 2)) * halfUp;
  Box3F box{centre - reach, centre + reach};
  growToContain(box, position);
  return box;
}

Box3F OrthographicCamera::getViewVolumeBox(float distance) const {
  const float d = distance < 0 ? far_ : distance;
  Point3F p = cameraToWorld_.translation;
  return Box3F{{p.x + world_.x0, p.y + world_.y1, p.z - d},
               {p.x + world_.x1, p.y + world_.y0, p.z}};
}

float PerspectiveCamera::projectRadius(float distance, float radius) const {
  return near_ * screenScale_.x * radius * topScale() / (worldScale_.x * distance);
}

// The relation between distance and pixels is symmetric: the same expression.
float PerspectiveCamera::distanceForRadius(float pixels, float radius) const {
  return near_ * screenScale_.x * radius * topScale() / (worldScale_.x * pixels);
}

float PerspectiveCamera::projectRadiusAt(const Point3F& p, float radius) const {
  float depth = std::max(cameraDepth(p), kMinimumDepth);
  return (radius * topScale() / worldScale_.x) / (depth / near_) * screenScale_.x;
}

float OrthographicCamera::projectRadius(float, float radius) const {
  const TMat3F& top = stack_.top();
  return vectorLength(rowOf(top, 0)) * radius / worldScale_.x * near_ * screenScale_.x;
}

float OrthographicCamera::distanceForRadius(float pixels, float radius) const {
  return screenScale_.x * radius * near_ / worldScale_.x <= pixels ? near_ : far_;
}

float OrthographicCamera::projectRadiusAt(const Point3F&, float radius) const {
  return projectRadius(0, radius);
}

}  // namespace QZ
