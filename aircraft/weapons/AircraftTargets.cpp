#include "aircraft/weapons/AircraftTargets.h"

#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/Compressibility.h"

namespace aircraft {

namespace {
Aircraft& asAircraft(Entity& e) { return static_cast<Aircraft&>(e); }
const Aircraft& asAircraft(const Entity& e) { return static_cast<const Aircraft&>(e); }
}  // namespace

bool AircraftTargets::isFlownHere(const Entity& e) const { return asAircraft(e).isFlownHere(); }

bool AircraftTargets::isPlayer(const Entity& e) const { return asAircraft(e).isPlayerAircraft(); }

bool AircraftTargets::hit(Entity& e, const Point3F& startFeet, const Point3F& endFeet, float dt,
                          float damage, Entity* shooter) const {
  return asAircraft(e).hitByProjectile(startFeet, endFeet, dt, damage, shooter);
}

bool AircraftTargets::blast(Entity& e, float energy, const Point3F& metres, int32_t kind) const {
  return asAircraft(e).applyBlast(energy, metres, kind);
}

void AircraftTargets::recordHit(Entity& e, Entity* shooter, int32_t kind) const {
  asAircraft(e).recordHitEvent(shooter, kind);
}

void AircraftTargets::recordBlast(Entity& e, Entity* shooter, int32_t kind) const {
  asAircraft(e).recordBlastEvent(shooter, kind);
}

KVShell::Pilot* AircraftTargets::pilotRecord(const Entity& e) const {
  return asAircraft(e).getPilotRecord();
}

int32_t AircraftTargets::pilotId(const Entity& e) const {
  return int32_t(asAircraft(e).getPilotId());
}

double AircraftTargets::machCorrection(double coefficient, double mach, double angleDegrees) const {
  return machCorrectedCoefficient(coefficient, mach, angleDegrees);
}

// The ground's guns fire only at aircraft.
void AircraftTargets::addFlakExposure(Entity& aircraft, Entity* gun) const {
  static_cast<Aircraft&>(aircraft).addFlakExposure(gun);
}

}  // namespace aircraft
