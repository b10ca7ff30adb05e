#include "world/airdefense/FlakProjectiles.h"

#include "world/airdefense/FlakShells.h"
#include "world/effects/ENSmokeBall.h"
#include "world/projectiles/Projectile.h"

namespace {

constexpr int kMuzzleSmokeKind = 0;
constexpr float kMuzzleSmokeSeconds = 0.125f;
const Point3F kMuzzleSmokeRiseFeet{0.0f, 0.0f, 80.0f};

bool fireShell(const FlakShot& shot) {
  Projectile* shell = Projectile::fire(shot.kind, shot.shooter, shot.muzzle, shot.rotation,
                                       shot.speed, Point3F(0.0f, 0.0f, 0.0f), shot.mass);
  if (!shell) return false;
  shell->setBurstAltitude(shot.burstAltitudeFeet);
  if (shot.zeroFuse) shell->setFuseTime(0.0f);
  if (shot.muzzleSmoke)
    ENSmokeBall::create(kMuzzleSmokeKind, shot.muzzle, kMuzzleSmokeRiseFeet, kMuzzleSmokeSeconds,
                        0.0f);
  return true;
}

}  // namespace

void installFlakProjectiles() { setFlakShellMaker(fireShell); }
