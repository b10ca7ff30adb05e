#pragma once
// A box that falls, tumbles and comes to rest on the ground: the motion of a
// piece of debris. Metres, seconds and radians; the box in body axes.

#include <cstdint>

#include "Core/code/Point.h"

struct FallingBody {
  Point3F boxMin;
  Point3F boxMax;
  Point3F velocity;
  Point3F acceleration;
  Point3F position;
  Point3F rotation;
  Point3F angularVelocity;
  float radius;
  uint8_t atRest;

  // One step of dt seconds above the ground height floorZ.
  void step(float floorZ, float dt);
};
