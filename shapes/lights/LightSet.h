#pragma once
// QZ::LightSet: the ambient colour and the lights of a scene (not owned). Colours start from the
// ambient, take every light's contribution and are clamped to 0..1 a channel.

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"
#include "Core/code/Vector.h"
#include "shapes/lights/Light.h"

namespace QZ {

class LightSet {
 public:
  LightSet() = default;
  LightSet(const LightSet&) = delete;
  LightSet& operator=(const LightSet&) = delete;

  void setAmbient(const Point3F& colour) { ambient_ = colour; }
  const Point3F& ambient() const { return ambient_; }
  void addLight(Light* light) { lights_.push_back(light); }
  // The last light takes the removed one's place; a light not in the set is ignored.
  void removeLight(Light* light);
  int lightCount() const { return int(lights_.count()); }

  // Bracket a drawing pass (the render context's lock and unlock); the lights stay as they are.
  void beginPass() {}
  void endPass() {}

  // centre, radius: the object's sphere in its own frame.
  void prepareForObject(const Point3F& centre, float radius, const TMat3F& objectToWorld);
  void computeColorLocal(const Point3F& p, const Point3F& normal, Point3F& colour) const;
  void computeColor(const Point3F& p, const Point3F& normal, Point3F& colour) const;
  void computeColorLocalNoNormal(const Point3F& p, Point3F& colour) const;
  void computeColorNoNormal(const Point3F& p, Point3F& colour) const;

 private:
  struct Range {
    Light* const* first;
    Light* const* last;
    Light* const* begin() const { return first; }
    Light* const* end() const { return last; }
  };
  Range lights() const { return {lights_.data(), lights_.end()}; }

  Vector<Light*> lights_{5};
  Point3F ambient_{0, 0, 0};
};

}  // namespace QZ
