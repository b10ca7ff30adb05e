// The blast test of a ground object: the blast's energy reaching each side
// face of the hit box and, over or under its footprint, its top face.
#include <cmath>

#include "world/damage/DamageableEntity.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimUnits.h"
#include "world/maths/SimVectors.h"
#include "world/projectiles/Projectile.h"

namespace {

constexpr float kBlastFactor = 144.0f;
constexpr float kBlastThreshold = 0.15f;  // of the strength; exactly this does nothing

float cosDeg(float degrees) { return std::cos(degToRad(degrees)); }

}  // namespace

Point3F DamageableEntity::toLocal(const Point3F& d) const {
  if (fullRotation_) {
    const Point3F& r = *getRotation();
    const Mat3F m =
        eulerDegToMatrix(-float(r.y * kRadToDeg), -float(r.x * kRadToDeg), -float(r.z * kRadToDeg));
    Point3F local;
    return mulVecMat3(local, d, m);
  }
  return {d.y * headingSin_ + d.x * headingCos_, d.y * headingCos_ - d.x * headingSin_, d.z};
}

// Each side face the blast stands before adds its share; `taken` counts them.
float DamageableEntity::sideTerms(const Point3F& l, float energy, int& taken) const {
  const float sx = boxMax_.x - boxMin_.x, sy = boxMax_.y - boxMin_.y, sz = boxMax_.z - boxMin_.z;
  const float area = sx * sy + 2.0f * sx * sz + 2.0f * sy * sz;
  const float hz = l.z - 0.5f * boxMax_.z;
  float total = 0.0f;
  const auto xFace = [&](float d) {
    const float s = sx * sx + sz * sz + d * d + l.y * l.y + hz * hz;
    const float a1 = headingDegrees(d, l.y);
    const float a2 = pitchDegrees(hz, std::sqrt(d * d + l.y * l.y));
    const float w = (sx * sz) * (sx * sz) / area;
    total += std::fabs(kBlastFactor * energy / s * cosDeg(a1) * cosDeg(a2) * w);
    ++taken;
  };
  const auto yFace = [&](float d) {
    const float s = sy * sy + sz * sz + l.x * l.x + d * d + hz * hz;
    const float a1 = headingDegrees(d, l.x);
    const float a2 = pitchDegrees(hz, std::sqrt(l.x * l.x + d * d));
    const float w = (sy * sz) * (sy * sz) / area;
    total += std::fabs(kBlastFactor * energy / s * cosDeg(a1) * cosDeg(a2) * w);
    ++taken;
  };
  if (l.x < boxMax_.x) xFace(l.x - boxMin_.x);
  if (l.x > boxMin_.x) xFace(l.x - boxMax_.x);
  if (l.y < boxMax_.y) yFace(l.y - boxMin_.y);
  if (l.y > boxMin_.y) yFace(l.y - boxMax_.y);
  return total;
}

// An object without a type row, or with a box of no size, takes no blast
// damage (its face weights would be no numbers).
bool DamageableEntity::applyBlast(float energy, const Point3F& position,
                                  const Projectile* projectile) {
  const float sx = boxMax_.x - boxMin_.x, sy = boxMax_.y - boxMin_.y, sz = boxMax_.z - boxMin_.z;
  const float area = sx * sy + 2.0f * sx * sz + 2.0f * sy * sz;
  if (getTypeIndex() < 0 || !(area > 0.0f)) return false;
  refreshFeetFrame();
  const Point3F l = toLocal(position * kMetresToFeet - feet_);
  int taken = 0;
  float total = sideTerms(l, energy, taken);
  if (taken == 4) {
    const float dz = l.z - boxMax_.z;
    const float s = sx * sx + sy * sy + l.x * l.x + l.y * l.y + dz * dz;
    const float pitch = pitchDegrees(dz, std::sqrt(l.x * l.x + l.y * l.y));
    total += std::fabs(std::sin(degToRad(pitch)) * (sx * sy) * (sx * sy) / area * kBlastFactor *
                       energy / s);
  }
  if (!(total / getStrength() > kBlastThreshold)) return false;
  if (projectile) setLastShooter(projectile->getShooterPilotId());
  applyDamage(total, nullptr, kDirectDamage);
  return true;
}
