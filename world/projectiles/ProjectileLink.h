#pragma once
// What the projectiles ask of the aircraft, which live above the world:
// who flies each one, the line and blast tests of its damage zones, the
// debrief's hit events, the pilot record, and the drag's Mach correction.
// The aircraft install these; while a member is null its answer is "no"
// (no aircraft can be hit) or, for the drag, the coefficient unchanged.

#include <cstdint>

#include "Core/code/Point.h"

class Entity;
namespace KVShell {
struct Pilot;
}

struct ProjectileAircraftLink {
  bool (*isFlownHere)(const Entity& aircraft) = nullptr;  // not a remote player's
  bool (*isPlayer)(const Entity& aircraft) = nullptr;
  // Start and end in feet (world).
  bool (*hit)(Entity& aircraft, const Point3F& startFeet, const Point3F& endFeet, float dt,
              float damage, Entity* shooter) = nullptr;
  bool (*blast)(Entity& aircraft, float energy, const Point3F& metres, int32_t kind) = nullptr;
  void (*recordHit)(Entity& aircraft, Entity* shooter, int32_t kind) = nullptr;
  void (*recordBlast)(Entity& aircraft, Entity* shooter, int32_t kind) = nullptr;
  KVShell::Pilot* (*pilotRecord)(const Entity& aircraft) = nullptr;
  int32_t (*pilotId)(const Entity& aircraft) = nullptr;
  double (*machCorrection)(double coefficient, double mach, double angleDegrees) = nullptr;
};

void setProjectileAircraftLink(const ProjectileAircraftLink& link);
const ProjectileAircraftLink& projectileAircraftLink();
