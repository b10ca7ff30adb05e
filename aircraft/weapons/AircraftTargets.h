#pragma once
// The aircraft as the world's projectiles see them (ProjectileTargets): who
// flies each one, the hit and blast tests of its damage zones, the
// debrief's hit events, its pilot's record, the drag's Mach correction and
// the flak exposure of an aircraft a ground gun fires at.
// Only aircraft are asked (the projectiles test their class alone).

#include "world/projectiles/ProjectileTargets.h"

namespace aircraft {

class AircraftTargets : public ProjectileTargets {
 public:
  bool isFlownHere(const Entity& aircraft) const override;
  bool isPlayer(const Entity& aircraft) const override;
  bool hit(Entity& aircraft, const Point3F& startFeet, const Point3F& endFeet, float dt,
           float damage, Entity* shooter) const override;
  bool blast(Entity& aircraft, float energy, const Point3F& metres, int32_t kind) const override;
  void recordHit(Entity& aircraft, Entity* shooter, int32_t kind) const override;
  void recordBlast(Entity& aircraft, Entity* shooter, int32_t kind) const override;
  KVShell::Pilot* pilotRecord(const Entity& aircraft) const override;
  int32_t pilotId(const Entity& aircraft) const override;
  double machCorrection(double coefficient, double mach, double angleDegrees) const override;
  void addFlakExposure(Entity& aircraft, Entity* gun) const override;
};

}  // namespace aircraft
