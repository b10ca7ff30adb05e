#pragma once
// A point light of the scene (a flash, a fire): made inactive with the
// viewport and kept so.

#include <cstdint>

#include "Core/code/Point.h"
#include "shapes/lights/Light.h"

class SimPointLight : public QZ::Light {
 public:
  SimPointLight() { setType(kPoint); }

  float fadeTimer = 0.0f;
  float range = 10.0f;
  Point3F colour{1.0f, 1.0f, 1.0f};
  uint32_t active = 0;
};
