#pragma once
// The searches with which the ground's guns and alarm posts find, choose and
// aim at aircraft: the engagement zone of a site, enemies in range, friends
// close to a candidate, the best target in a window of pitch and bearing,
// and the firing solution at a target flying straight on.

#include "world/entity/Entity.h"

class EntityWorld;

// Guns choose targets only near the viewer: 3.5 miles.
inline constexpr float kGunViewerRange = 5632.704f;
inline constexpr float kFlakRange = 6035.04f;  // 3.75 miles

// The viewer's squared distance from a point; null counts everything as near.
using ViewerDistanceSq = float (*)(const Point3F& metres);

// Horizontally within the range, and higher or lower than the horizontal
// distance to the power 0.676475: at 1000 m more than about 107 m, at
// 6035 m more than about 361 m.
bool inEngagementZone(const Entity& site, const Entity& aircraft, float range);
// An aircraft (or flight) in condition below 2, not of the site's side, in
// its engagement zone.
bool hasTargetInRange(EntityWorld& world, const Entity& site, float range);
// An aircraft in condition at most 1 of another side than `aircraft` within
// the squared radius of it (3-D).
bool isOtherSideNear(EntityWorld& world, const Entity& aircraft, float squaredRadius);

struct TargetWindow {
  float range;  // metres
  float minPitchDeg, maxPitchDeg;
  float maxBearingDeg;      // either side of the site's heading
  const Entity* reference;  // scores by distance from it when given
};
// The enemy aircraft in condition at most 1 in the zone and the window, near
// the viewer, with no friend of the site within 457.2^2 + 0.2 d^2 square
// metres of it; the lowest score below range^2, the earlier on a tie. Null
// when the site itself is far from the viewer, or none is found.
Entity* findTarget(EntityWorld& world, const Entity& site, const TargetWindow& window,
                   ViewerDistanceSq viewer);

struct FiringSolution {
  float pitchDeg;
  float headingDeg;    // compass
  float altitudeFeet;  // of the burst
};
// Leads the target by leadTime plus the shell's time of flight at the muzzle
// speed (feet per second), and raises the aim by the shell's fall.
FiringSolution aimAt(const Entity& site, const Entity& target, float leadTime,
                     float muzzleSpeedFps);
