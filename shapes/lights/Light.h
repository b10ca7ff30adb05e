#pragma once
// QZ::Light: one light source of a scene, the sun (directional) or a flash (point). Lighting is
// done in the drawn object's own frame: prepareForObject carries the light into that frame once,
// so that each vertex costs a dot product and a few multiplications.

#include <cstdint>

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"

namespace QZ {

class Light {
 public:
  enum Type : int32_t {
    kNone = 0,
    kDirectional = 1,  // Lambert
    kPoint = 2,
    kDirectionalSoft = 5,  // ((k - 1)^3 + 1): gentler towards the edge of the lit side
    kDirectionalWrap = 6,  // (k + 1) / 2: reaches round to the far side
  };
  // How a prepared point light reaches the object.
  enum PointMode : int32_t {
    kOutOfRange = 0,
    kNearObject = 1,
    kFarObject = 2,
    kFarAtRangeEdge = 3
  };

  Light() = default;

  void setType(int32_t type) { type_ = type; }
  void setColor(float r, float g, float b) { colour_ = {r, g, b}; }
  void setDirection(const Point3F& direction) { direction_ = direction; }  // the way it travels
  const Point3F& direction() const { return direction_; }
  void setPosition(const Point3F& position) { position_ = position; }
  // a(d) = (q d + l) d + c.
  void setAttenuation(float c, float l, float q) { constant_ = c, linear_ = l, quadratic_ = q; }
  void setRange(float range) { range_ = range; }
  // A square map of brightness bytes over the world (x, y): row and column are
  // trunc((y or x - origin) * scale) & mask, the byte at (row << shift) + column.
  void setMap(const uint8_t* map, uint32_t mask, uint32_t shift, float scale) {
    map_ = map, mapMask_ = mask, mapShift_ = shift, mapScale_ = scale;
  }
  void setMapOrigin(float x, float y) { mapOrigin_ = {x, y}; }
  void clearMap() { map_ = nullptr; }

  int32_t type() const { return type_; }
  PointMode pointMode() const { return pointMode_; }
  bool isPrepared() const { return prepared_ != 0; }
  const Point3F& localDirection() const { return localDirection_; }

  // centre and radius: the object's bounding sphere in its own frame.
  void prepare(const Point3F& centre, float radius, const TMat3F& objectToWorld);
  // What the light adds to colour at a vertex of the prepared object, or at a world point.
  void addLocal(const Point3F& p, const Point3F& normal, Point3F& colour) const;
  void addWorld(const Point3F& p, const Point3F& normal, Point3F& colour) const;
  void addLocalUnlit(const Point3F& p, Point3F& colour) const;
  void addWorldUnlit(const Point3F& p, Point3F& colour) const;

  float nearFactor = 20.0f;  // a point light nearer than this many radii is lit vertex by vertex

 private:
  float attenuation(float d) const { return (quadratic_ * d + linear_) * d + constant_; }
  // 1 / trunc(a(d)), 0 when that is 0.
  float truncatedAttenuation(float d) const;
  float mapValue(float x, float y) const;  // the byte at a world position
  void add(Point3F& colour, float factor) const { colour += colour_ * factor; }

  uint8_t prepared_ = 0;
  int32_t type_ = kNone;
  Point3F colour_{0, 0, 0};
  Point3F localDirection_{0, 0, 0};
  float intensity_ = 1.0f;
  PointMode pointMode_ = kOutOfRange;
  float farAttenuation_ = 0;
  Point3F localPosition_{0, 0, 0};
  float constant_ = 0, linear_ = 0, quadratic_ = 0;
  float range_ = 0;
  Point3F position_{0, 0, 0};
  Point3F direction_{0, 0, -1};
  const uint8_t* map_ = nullptr;
  uint32_t mapMask_ = 0, mapShift_ = 0;
  float mapScale_ = 1;
  Point2F mapOrigin_{0, 0};
};

}  // namespace QZ
