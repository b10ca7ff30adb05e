#include "aircraft/ai/GunSolution.h"

#include <cmath>

#include "aircraft/ai/Angles.h"
#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/entity/Aircraft.h"
#include "aircraft/weapons/WeaponStations.h"

namespace aircraft {
namespace {

constexpr float kGravity = 9.80665f;
// The display's mount kinds of the fixed forward guns (machine guns and
// cannon) and how many columns of each a shape holds.
constexpr int kGunMountKinds[] = {0, 2};
constexpr int kMountColumns = 16;
// The time of flight is found again from the aim point this many times.
constexpr int kFlightTimePasses = 2;

}  // namespace

bool gunLineOf(Aircraft& aircraft, uint32_t mask, GunLine& out) {
  out = GunLine{};
  PlaneDisplay* display = aircraft.getPlaneObject();
  WeaponStations* stations = aircraft.getArmament();
  if (!display || !stations) return false;
  Point3F muzzle(0, 0, 0), direction(0, 0, 0);
  int mounts = 0;
  for (int kind : kGunMountKinds)
    for (int column = 0; column < kMountColumns; ++column) {
      Point3F p, d;
      if (!display->getMountWorldPoint(kind, 0, column, p, d, true)) continue;
      muzzle += p;
      direction += d;
      ++mounts;
    }
  float speed = 0.0f;
  stations->muzzleSpeedStats(mask, &speed, nullptr);
  if (mounts == 0 || !(direction.len() > 0.0f) || !(speed > 0.0f)) return false;
  out.muzzle = muzzle / float(mounts);
  out.direction = direction / direction.len();
  out.muzzleSpeed = speed;
  out.reach = stations->reach(mask);
  return true;
}

AimAngles aimAngles(const Point3F& relative, const Point3F& relativeVelocity, const Point3F& up,
                    const GunLine& guns) {
  // The target's place when the rounds reach it, raised by what they fall
  // on the way, seen from the muzzles.
  Point3F aim = relative - guns.muzzle;
  for (int pass = 0; pass < kFlightTimePasses; ++pass) {
    const float t = aim.len() / guns.muzzleSpeed;
    aim = relative - guns.muzzle + relativeVelocity * t + up * (0.5f * kGravity * t * t);
  }
  // Turned so that the line of fire is straight ahead: first its elevation
  // off the nose, then its azimuth.
  const Point3F& d = guns.direction;
  const float el = std::atan2(d.z, std::hypot(d.x, d.y)), az = std::atan2(d.x, d.y);
  const float ca = std::cos(az), sa = std::sin(az), ce = std::cos(el), se = std::sin(el);
  const Point3F yawed(aim.x * ca - aim.y * sa, aim.x * sa + aim.y * ca, aim.z);
  const Point3F a(yawed.x, yawed.y * ce + yawed.z * se, -yawed.y * se + yawed.z * ce);
  AimAngles out;
  out.azimuth = atan2Degrees(a.x, a.y);
  out.elevation = atan2Degrees(a.z, a.y);
  out.clock = foldDegrees(90.0 - atan2Degrees(a.z, a.x));
  return out;
}

}  // namespace aircraft
