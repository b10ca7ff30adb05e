#include "world/maths/FallingBody.h"

#include <algorithm>
#include <cmath>

#include "Core/code/Matrix.h"
#include "world/maths/SimVectors.h"

namespace {

constexpr float kGravity = -9.806635f;
constexpr float kBounce = -0.1f;            // a downward speed comes back a tenth, upward
constexpr float kStopVerticalSpeed = 5.0f;  // slower vertical motion on the ground stops
constexpr float kGroundFriction = 1.0f;
constexpr float kStopSpeed = 5.0f;
constexpr float kSpinFriction = 2.1f;
constexpr float kStopSpin = 0.1f;
constexpr float kDragTorque = 0.001f;
constexpr float kUprightTorque = 0.01f;

Point3F corner(const FallingBody& body, int i) {
  return {(i & 1) ? body.boxMax.x : body.boxMin.x, (i & 2) ? body.boxMax.y : body.boxMin.y,
          (i & 4) ? body.boxMax.z : body.boxMin.z};
}

}  // namespace

void FallingBody::step(float floorZ, float dt) {
  acceleration.z = kGravity;
  bool contact = false;
  float lowest = floorZ;
  if (position.z - 2.0f * radius < floorZ) {
    TMat3F toWorld;
    toWorld.setRotation(EulerF(rotation.x, rotation.y, rotation.z));
    TMat3F toBody = toWorld;
    toBody.inverseRotation();
    Point3F drag;
    mulPointByRotation(Point3F(velocity).negate(), toBody, drag);
    drag *= kDragTorque;
    Point3F horizontal(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
      const Point3F c = corner(*this, i);
      Point3F w;
      mulPointByRotation(c, toWorld, w);
      w += position;
      if (w.z >= floorZ) continue;
      lowest = std::min(lowest, w.z);
      contact = true;
      Point3F up;
      mulPointByRotation(Point3F(0.0f, 0.0f, kUprightTorque * c.len()), toBody, up);
      addTorque(angularVelocity, up, c, 1.0f);
      addTorque(angularVelocity, drag, c, 1.0f);
      horizontal.x -= acceleration.x;
      horizontal.y -= acceleration.y;
    }
    if (contact) {
      acceleration.x += horizontal.x;
      acceleration.y += horizontal.y;
      acceleration.z = 0.0f;
      if (velocity.z < 0.0f) velocity.z *= kBounce;
      if (std::fabs(velocity.z) < kStopVerticalSpeed) velocity.z = 0.0f;
      velocity.x = deadBandScale(velocity.x, dt, kGroundFriction, kStopSpeed);
      velocity.y = deadBandScale(velocity.y, dt, kGroundFriction, kStopSpeed);
      angularVelocity.x = deadBandScale(angularVelocity.x, dt, kSpinFriction, kStopSpin);
      angularVelocity.y = deadBandScale(angularVelocity.y, dt, kSpinFriction, kStopSpin);
      angularVelocity.z = deadBandScale(angularVelocity.z, dt, kSpinFriction, kStopSpin);
    }
  }
  velocity += acceleration * dt;
  position += velocity * dt;
  rotation += angularVelocity * dt;
  auto isZero = [&](const Point3F& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; };
  atRest = contact && isZero(acceleration) && isZero(velocity) ? 1 : 0;
  if (contact) position.z += floorZ - lowest;
}
