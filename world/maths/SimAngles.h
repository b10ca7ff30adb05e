#pragma once
// Angles of the simulation. A heading is in degrees clockwise from north
// (+y); an entity facing heading h has the rotation z = -h in radians.

#include "Core/code/Euler.h"
#include "Core/code/Point.h"

float degToRad(float degrees);
float radToDegNormalized(float radians);  // into [0, 360)
float normalizeDegrees(float a);          // into [0, 360)
float normalizeAngle180(float a);         // into (-180, 180]
// Compass heading of the offset (dx, dy); note the order of the arguments.
float headingDegrees(float dy, float dx);
// Climb angle of an offset dz over a horizontal distance, in (-180, 180].
float pitchDegrees(float dz, float horizontal);
// The rotation (radians) that turns the forward axis (+y) from `from` towards
// `to`, with the roll given: x pitch, y roll, z yaw.
EulerF directionToAngles(const Point3F& from, const Point3F& to, float roll);
