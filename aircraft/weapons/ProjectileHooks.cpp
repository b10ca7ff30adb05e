#include "aircraft/weapons/ProjectileHooks.h"

#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/Compressibility.h"
#include "aircraft/weapons/Gun.h"
#include "records/GameMode.h"
#include "world/airdefense/FlakShells.h"
#include "world/link/WorldNetLink.h"
#include "world/projectiles/Projectile.h"
#include "world/projectiles/ProjectileLink.h"

namespace aircraft {

namespace {

// Only aircraft are asked (the projectiles test class 3 alone).
Aircraft& asAircraft(Entity& e) { return static_cast<Aircraft&>(e); }
const Aircraft& asAircraft(const Entity& e) { return static_cast<const Aircraft&>(e); }

void fireRound(const Round& round) {
  Projectile* p = Projectile::fireAlong(round.kind, round.shooter, round.position, round.direction,
                                        round.speed, round.baseVelocity, round.mass);
  if (!p) return;
  if (round.fuse >= 0.0f) p->setFuseTime(round.fuse);
  if (round.lifetime >= 0.0f) p->setLifetime(round.lifetime);
  p->setDamageScale(round.damageScale);
  if (round.sound != 0) p->setSound(round.sound);
  // The other players' machines make the store from its start.
  if (round.announceType != 0 && records::isNetworkGame() && round.shooter) {
    const uint16_t pilotId = asAircraft(*round.shooter).getPilotId();
    if (pilotId != 0 && isLocalPilotId(pilotId)) {
      NetObjectReport report;
      report.pilotId = pilotId;
      report.objectType = round.announceType;
      report.owner = pilotId;
      report.speed = int(round.announceVelocity);
      report.position = round.position;
      report.rotation = *p->getRotation();
      report.velocity = round.baseVelocity;
      netSendObject(report);
    }
  }
  if (round.advance > 0.0f) p->advance(round.advance);
}

}  // namespace

void installProjectileHooks() {
  ProjectileAircraftLink link;
  link.isFlownHere = [](const Entity& e) { return asAircraft(e).isFlownHere(); };
  link.isPlayer = [](const Entity& e) { return asAircraft(e).isPlayerAircraft(); };
  link.hit = [](Entity& e, const Point3F& a, const Point3F& b, float dt, float damage,
                Entity* shooter) {
    return asAircraft(e).hitByProjectile(a, b, dt, damage, shooter);
  };
  link.blast = [](Entity& e, float energy, const Point3F& at, int32_t kind) {
    return asAircraft(e).applyBlast(energy, at, kind);
  };
  link.recordHit = [](Entity& e, Entity* shooter, int32_t kind) {
    asAircraft(e).recordHitEvent(shooter, kind);
  };
  link.recordBlast = [](Entity& e, Entity* shooter, int32_t kind) {
    asAircraft(e).recordBlastEvent(shooter, kind);
  };
  link.pilotRecord = [](const Entity& e) { return asAircraft(e).getPilotRecord(); };
  link.pilotId = [](const Entity& e) { return int32_t(asAircraft(e).getPilotId()); };
  link.machCorrection = machCorrectedCoefficient;
  setProjectileAircraftLink(link);
  setRoundSink(fireRound);
  // The ground's guns fire only at aircraft.
  setFlakExposureHook(
      [](Entity* target, Entity* shooter) { asAircraft(*target).addFlakExposure(shooter); });
}

}  // namespace aircraft
