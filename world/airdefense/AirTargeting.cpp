#include "world/airdefense/AirTargeting.h"

#include <cmath>

#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/entity/Sides.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimUnits.h"

namespace {

constexpr float kZoneExponent = 0.676475f;
constexpr float kFriendClearance = 457.2f;      // 1500 ft about a candidate...
constexpr float kFriendClearanceGrowth = 0.2f;  // ...and a fifth of its squared distance
constexpr float kHalfGravity = 4.903317f;       // metres per second squared, halved

float horizontalDistance(const Point3F& a, const Point3F& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Visits the flights (a class that stays empty) and the aircraft in world
// order until the visit answers true.
template <typename Visit>
bool anyAircraft(EntityWorld& world, bool withFlights, Visit visit) {
  WorldIterator* it = world.acquireIterator();
  if (withFlights) it->selectClass(kClassFlights);
  it->selectClass(kClassAircraft);
  bool found = false;
  for (Entity* e = it->first(); e && !found; e = it->next()) found = visit(*e);
  world.releaseIterator(it);
  return found;
}

bool isNear(ViewerDistanceSq viewer, const Point3F& p) {
  return !viewer || viewer(p) <= kGunViewerRange * kGunViewerRange;
}

}  // namespace

bool inEngagementZone(const Entity& site, const Entity& aircraft, float range) {
  const Point3F& a = *site.getPosition();
  const Point3F& b = *aircraft.getPosition();
  const float d = horizontalDistance(a, b);
  return d <= range && std::pow(d, kZoneExponent) < std::fabs(b.z - a.z);
}

bool hasTargetInRange(EntityWorld& world, const Entity& site, float range) {
  return anyAircraft(world, true, [&](const Entity& e) {
    return e.getCondition() < 2 && !isSameSide(e.getSide(), site.getSide()) &&
           inEngagementZone(site, e, range);
  });
}

bool isOtherSideNear(EntityWorld& world, const Entity& aircraft, float squaredRadius) {
  return anyAircraft(world, false, [&](const Entity& e) {
    return &e != &aircraft && e.getCondition() <= 1 &&
           !isSameSide(e.getSide(), aircraft.getSide()) &&
           EntityWorld::distanceSq3D(e, aircraft) <= squaredRadius;
  });
}

Entity* findTarget(EntityWorld& world, const Entity& site, const TargetWindow& window,
                   ViewerDistanceSq viewer) {
  const Point3F& unit = *site.getPosition();
  if (!isNear(viewer, unit)) return nullptr;
  const float ownHeading = radToDegNormalized(-site.getRotation()->z);
  Entity* best = nullptr;
  float bestScore = window.range * window.range;
  anyAircraft(world, false, [&](Entity& e) {
    if (e.getCondition() > 1 || isSameSide(e.getSide(), site.getSide())) return false;
    if (!inEngagementZone(site, e, window.range)) return false;
    const Point3F& p = *e.getPosition();
    if (!isNear(viewer, p)) return false;
    const float pitch = pitchDegrees(p.z - unit.z, horizontalDistance(unit, p));
    const float bearing =
        normalizeAngle180(headingDegrees(p.y - unit.y, p.x - unit.x) - ownHeading);
    if (!(window.minPitchDeg < pitch && pitch < window.maxPitchDeg)) return false;
    if (!(std::fabs(bearing) < window.maxBearingDeg)) return false;
    const float d2 = EntityWorld::distanceSq3D(site, e);
    const float clearance = kFriendClearance * kFriendClearance + kFriendClearanceGrowth * d2;
    if (isOtherSideNear(world, e, clearance)) return false;
    const float score = window.reference ? EntityWorld::distanceSq3D(*window.reference, e) : d2;
    if (score < bestScore) {
      bestScore = score;
      best = &e;
    }
    return false;
  });
  return best;
}

FiringSolution aimAt(const Entity& site, const Entity& target, float leadTime,
                     float muzzleSpeedFps) {
  const Point3F& unit = *site.getPosition();
  const Point3F& v = target.getVelocity();
  Point3F lead = *target.getPosition() + v * leadTime;
  const float t = (lead - unit).len() / (muzzleSpeedFps * kFeetToMetres);
  lead += v * t;
  FiringSolution out{};
  out.altitudeFeet = lead.z * kMetresToFeet;
  lead.z += kHalfGravity * t * t;
  out.pitchDeg = pitchDegrees(lead.z - unit.z, horizontalDistance(unit, lead));
  out.headingDeg = headingDegrees(lead.y - unit.y, lead.x - unit.x);
  return out;
}
