#include "world/airdefense/FlakShells.h"

#include "world/link/WorldNetLink.h"
#include "world/projectiles/ProjectileTargets.h"

namespace {
FlakShellMaker shellMaker = nullptr;
}  // namespace

void setFlakShellMaker(FlakShellMaker maker) { shellMaker = maker; }
bool makeFlakShell(const FlakShot& shot) { return shellMaker && shellMaker(shot); }

void addFlakExposure(Entity* target, Entity* shooter) {
  const ProjectileTargets* targets = projectileTargets();
  if (targets && target) targets->addFlakExposure(*target, shooter);
}

bool groundGunsMayFire() { return isSinglePlayer() || isTeamGame(); }
