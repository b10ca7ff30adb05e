#pragma once
// Vector and matrix helpers of the world classes. Angles given in degrees
// are converted with degToRad first.

#include "Core/code/Point.h"

// A 3 x 3 matrix of nine floats in rows m[0..2], m[3..5], m[6..8]; a row
// vector multiplies it from the left.
struct Mat3F {
  float m[9];
};

// x = sin h (r cos p), y = cos h (r cos p), z = r sin p.
Point3F& setPolar(Point3F& out, float range, float headingDeg, float pitchDeg);
// The bail-out's push vector of magnitude m for the angles a, b, c in degrees.
Point3F& anglesDegToVector(Point3F& out, float magnitude, float a, float b, float c);
Mat3F eulerDegToMatrix(float a, float b, float c);
Mat3F eulerDegToInverseMatrix(float a, float b, float c);  // the transpose
Point3F& mulVecMat3(Point3F& out, const Point3F& v, const Mat3F& matrix);
float squaredDistance(const Point3F& a, const Point3F& b);

// p rotated by the rotation built from the angles (radians) scaled by 1 + t.
Point3F rotatePointByAngles(const Point3F& angles, const Point3F& p, float t);
// The same with the angles (w.y, w.z, w.x + pi/2) of the rates w.
Point3F rotatePointByRates(const Point3F& rates, const Point3F& p, float t);
float rotatedPointLength(const Point3F& angles, const Point3F& p, float t);

// v = a min(1 - b c, 1); v when |v| >= d, else 0.
float deadBandScale(float a, float b, float c, float d);
// Adds the torque of force F at arm r, over the inertia I, to omega.
void addTorque(Point3F& omega, const Point3F& force, const Point3F& arm, float inertia);
