#include "world/maths/SimVectors.h"

#include <algorithm>
#include <cmath>

#include "Core/code/Matrix.h"
#include "world/maths/SimAngles.h"

Point3F& setPolar(Point3F& out, float range, float headingDeg, float pitchDeg) {
  const float h = degToRad(headingDeg);
  const float p = degToRad(pitchDeg);
  const float horizontal = range * std::cos(p);
  return out.set(std::sin(h) * horizontal, std::cos(h) * horizontal, std::sin(p) * range);
}

Point3F& anglesDegToVector(Point3F& out, float magnitude, float a, float b, float c) {
  const float sa = std::sin(degToRad(a)), ca = std::cos(degToRad(a));
  const float sb = std::sin(degToRad(b)), cb = std::cos(degToRad(b));
  const float sc = std::sin(degToRad(c)), cc = std::cos(degToRad(c));
  return out.set(-(sa * cc * sb - sc * ca) * magnitude, -(ca * cc * sb + sc * sa) * magnitude,
                 cb * cc * magnitude);
}

Mat3F eulerDegToMatrix(float a, float b, float c) {
  const float sa = std::sin(degToRad(a)), ca = std::cos(degToRad(a));
  const float sb = std::sin(degToRad(b)), cb = std::cos(degToRad(b));
  const float sc = std::sin(degToRad(c)), cc = std::cos(degToRad(c));
  return {{cc * ca + sb * sa * sc, sc * cb, sb * ca * sc - cc * sa,  //
           sb * sa * cc - sc * ca, cc * cb, sc * sa + sb * ca * cc,  //
           cb * sa, -sb, cb * ca}};
}

Mat3F eulerDegToInverseMatrix(float a, float b, float c) {
  const Mat3F m = eulerDegToMatrix(a, b, c);
  return {{m.m[0], m.m[3], m.m[6], m.m[1], m.m[4], m.m[7], m.m[2], m.m[5], m.m[8]}};
}

Point3F& mulVecMat3(Point3F& out, const Point3F& v, const Mat3F& matrix) {
  const float* m = matrix.m;
  const Point3F in = v;  // out may be v
  return out.set(in.x * m[0] + in.y * m[3] + in.z * m[6], in.x * m[1] + in.y * m[4] + in.z * m[7],
                 in.x * m[2] + in.y * m[5] + in.z * m[8]);
}

float squaredDistance(const Point3F& a, const Point3F& b) {
  const Point3F d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

Point3F rotatePointByAngles(const Point3F& angles, const Point3F& p, float t) {
  const float scale = 1.0f + t;
  TMat3F rotation;
  rotation.setRotation(EulerF(angles.x * scale, angles.y * scale, angles.z * scale));
  Point3F out;
  mulPointByRotation(p, rotation, out);
  return out;
}

Point3F rotatePointByRates(const Point3F& rates, const Point3F& p, float t) {
  constexpr float kQuarterTurn = 1.5707963f;
  return rotatePointByAngles(Point3F(rates.y, rates.z, rates.x + kQuarterTurn), p, t);
}

float rotatedPointLength(const Point3F& angles, const Point3F& p, float t) {
  return rotatePointByAngles(angles, p, t).len();
}

float deadBandScale(float a, float b, float c, float d) {
  const float v = a * std::min(1.0f - b * c, 1.0f);
  return std::fabs(v) >= d ? v : 0.0f;
}

void addTorque(Point3F& omega, const Point3F& force, const Point3F& arm, float inertia) {
  omega.x += (arm.z * force.y - arm.y * force.z) / inertia;
  omega.y += (arm.x * force.z - arm.z * force.x) / inertia;
  omega.z += (arm.x * force.y - arm.y * force.x) / inertia;
}
