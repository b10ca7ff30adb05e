#pragma once
// What the projectiles ask of the aircraft, which live above the world:
// who flies each one, the line and blast tests of its damage zones, the
// debrief's hit events, the pilot record, and the drag's Mach correction.
// The aircraft give theirs (aircraft::AircraftTargets, in
// aircraft/weapons/AircraftTargets.h); until then no aircraft can be hit.
// Each answer here is that of no aircraft: "no", and for the drag the
// coefficient unchanged.

#include <cstdint>

#include "Core/code/Point.h"

class Entity;
namespace KVShell {
struct Pilot;
}

class ProjectileTargets {
 public:
  virtual ~ProjectileTargets() = default;

  virtual bool isFlownHere(const Entity&) const { return false; }  // not a remote player's
  virtual bool isPlayer(const Entity&) const { return false; }
  // Start and end in feet (world).
  virtual bool hit(Entity&, const Point3F& startFeet, const Point3F& endFeet, float dt,
                   float damage, Entity* shooter) const;
  virtual bool blast(Entity&, float energy, const Point3F& metres, int32_t kind) const;
  virtual void recordHit(Entity&, Entity* shooter, int32_t kind) const;
  virtual void recordBlast(Entity&, Entity* shooter, int32_t kind) const;
  virtual KVShell::Pilot* pilotRecord(const Entity&) const { return nullptr; }
  virtual int32_t pilotId(const Entity&) const { return -1; }
  virtual double machCorrection(double coefficient, double mach, double angleDegrees) const;
  // A ground gun fired at the aircraft: it gains flak exposure.
  virtual void addFlakExposure(Entity& /*aircraft*/, Entity* /*gun*/) const {}
};

// The aircraft the projectiles test; null: none (no aircraft can be hit).
void setProjectileTargets(const ProjectileTargets* targets);
const ProjectileTargets* projectileTargets();
