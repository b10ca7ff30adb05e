#include "shapes/lights/LightSet.h"

#include <algorithm>

namespace QZ {

namespace {

float clampUnit(float v) { return std::clamp(v, 0.0f, 1.0f); }

void clampColour(Point3F& colour) {
  colour = {clampUnit(colour.x), clampUnit(colour.y), clampUnit(colour.z)};
}

}  // namespace

void LightSet::removeLight(Light* light) {
  for (std::ptrdiff_t i = 0; i < lights_.count(); i++) {
    if (*lights_.at(i) != light) continue;
    *lights_.at(i) = *lights_.last();
    lights_.pop_back();
    return;
  }
}

void LightSet::prepareForObject(const Point3F& centre, float radius, const TMat3F& objectToWorld) {
  for (Light* light : lights()) light->prepare(centre, radius, objectToWorld);
}

void LightSet::computeColorLocal(const Point3F& p, const Point3F& normal, Point3F& colour) const {
  colour = ambient_;
  for (const Light* light : lights()) light->addLocal(p, normal, colour);
  clampColour(colour);
}

void LightSet::computeColor(const Point3F& p, const Point3F& normal, Point3F& colour) const {
  colour = ambient_;
  for (const Light* light : lights()) light->addWorld(p, normal, colour);
  clampColour(colour);
}

void LightSet::computeColorLocalNoNormal(const Point3F& p, Point3F& colour) const {
  colour = ambient_;
  for (const Light* light : lights()) light->addLocalUnlit(p, colour);
  clampColour(colour);
}

void LightSet::computeColorNoNormal(const Point3F& p, Point3F& colour) const {
  colour = ambient_;
  for (const Light* light : lights()) light->addWorldUnlit(p, colour);
  clampColour(colour);
}

}  // namespace QZ
