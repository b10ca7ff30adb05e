#include "shapes/lights/Light.h"

#include <cmath>

namespace QZ {

namespace {

constexpr float kSmallestScaleDeterminantSquared = 1e-12f;
constexpr float kTouchingDistance = 0.001f;  // a vertex on the light: full brightness

// The inverse of m's rotation (its translation left at zero).
TMat3F inverseRotationOf(const TMat3F& m) {
  TMat3F inverse = m;
  inverse.translation = {0, 0, 0};
  if (m.flags & TMat3F::HasScale) {
    float determinant = m.determinant();
    if (determinant * determinant < kSmallestScaleDeterminantSquared) {
      inverse.transpose();
      return inverse;
    }
  }
  inverse.inverseRotation();
  return inverse;
}

}  // namespace

float Light::truncatedAttenuation(float d) const {
  float whole = std::trunc(attenuation(d));
  return whole != 0 ? 1.0f / whole : 0.0f;
}

float Light::mapValue(float x, float y) const {
  int32_t row = int32_t(std::trunc((y - mapOrigin_.y) * mapScale_)) & int32_t(mapMask_);
  int32_t column = int32_t(std::trunc((x - mapOrigin_.x) * mapScale_)) & int32_t(mapMask_);
  return float(map_[(uint32_t(row) << mapShift_) + uint32_t(column)]);
}

void Light::prepare(const Point3F& centre, float radius, const TMat3F& objectToWorld) {
  switch (type_) {
    case kDirectional:
    case kDirectionalSoft:
    case kDirectionalWrap: {
      TMat3F inverse = inverseRotationOf(objectToWorld);
      mulPointByRotation(direction_, inverse, localDirection_);
      prepared_ = 1;
      intensity_ = 1.0f;
      if (map_) {
        Point3F world;
        mulPointByMatrix(centre, objectToWorld, world);
        intensity_ = mapValue(world.x, world.y) / 255.0f;
      }
      break;
    }
    case kPoint: {
      TMat3F inverse = objectToWorld;
      inverse.inverse();
      mulPointByMatrix(position_, inverse, localPosition_);
      prepared_ = 1;
      Point3F v = centre - localPosition_;
      float d = vectorLengthFast(v);
      if (radius + range_ < d) {
        pointMode_ = kOutOfRange;
      } else if (d <= nearFactor * radius || d <= 1.0f) {
        pointMode_ = kNearObject;
      } else {
        localDirection_ = v / d;
        farAttenuation_ = truncatedAttenuation(d);
        pointMode_ = d > range_ - 2 * radius ? kFarAtRangeEdge : kFarObject;
      }
      break;
    }
    default: break;
  }
}

void Light::addLocal(const Point3F& p, const Point3F& normal, Point3F& colour) const {
  const float k = -dotProduct(localDirection_, normal);
  switch (type_) {
    case kDirectional:
      if (k >= 0) add(colour, k * intensity_);
      return;
    case kDirectionalSoft:
      if (k >= 0) add(colour, ((k - 1) * (k - 1) * (k - 1) + 1) * intensity_);
      return;
    case kDirectionalWrap: add(colour, (k + 1) * 0.5f * intensity_); return;
    case kPoint: break;
    default: return;
  }
  if (pointMode_ == kOutOfRange) return;
  if (pointMode_ == kNearObject || pointMode_ == kFarAtRangeEdge) {
    Point3F v = p - localPosition_;
    float d = vectorLengthFast(v);
    if (d > range_) return;
    if (pointMode_ == kNearObject) {
      float towards = -dotProduct(v, normal);
      if (towards < 0) return;
      float f = d <= kTouchingDistance ? 1.0f : towards / d;
      float a = attenuation(d);
      add(colour, a > 1 ? f / a : f);
      return;
    }
  }
  if (k >= 0) add(colour, k * farAttenuation_);
}

void Light::addWorld(const Point3F& p, const Point3F& normal, Point3F& colour) const {
  switch (type_) {
    case kDirectional:
    case kDirectionalSoft:
    case kDirectionalWrap: {
      float k = -dotProduct(direction_, normal);
      if (k < 0) return;
      add(colour, map_ ? k * mapValue(p.x, p.y) / 255.0f : k);
      return;
    }
    case kPoint: {
      Point3F v = p - position_;
      float d = vectorLengthFast(v);
      if (d > 0) v /= d;
      float towards = -dotProduct(v, normal);
      if (towards < 0) return;
      float a = attenuation(d);
      add(colour, a > 1 ? towards / a : towards);
      return;
    }
    default: return;
  }
}

void Light::addLocalUnlit(const Point3F& p, Point3F& colour) const {
  switch (type_) {
    case kDirectional:
    case kDirectionalSoft:
    case kDirectionalWrap: add(colour, 1.0f); return;
    case kPoint: break;
    default: return;
  }
  if (pointMode_ == kOutOfRange) return;
  if (pointMode_ == kNearObject) {
    float a = attenuation(vectorLengthFast(p - localPosition_));
    add(colour, a > 1 ? 1 / a : 1.0f);
    return;
  }
  add(colour, farAttenuation_);
}

void Light::addWorldUnlit(const Point3F& p, Point3F& colour) const {
  switch (type_) {
    case kDirectional:
    case kDirectionalSoft:
    case kDirectionalWrap: add(colour, map_ ? mapValue(p.x, p.y) / 256.0f : 1.0f); return;
    case kPoint: add(colour, truncatedAttenuation(vectorLengthFast(p - position_))); return;
    default: return;
  }
}

}  // namespace QZ
