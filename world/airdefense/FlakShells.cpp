#include "world/airdefense/FlakShells.h"

#include "world/link/WorldNetLink.h"

namespace {
FlakShellMaker shellMaker = nullptr;
FlakExposureHook exposureHook = nullptr;
}  // namespace

void setFlakShellMaker(FlakShellMaker maker) { shellMaker = maker; }
bool makeFlakShell(const FlakShot& shot) { return shellMaker && shellMaker(shot); }

void setFlakExposureHook(FlakExposureHook hook) { exposureHook = hook; }
void addFlakExposure(Entity* target, Entity* shooter) {
  if (exposureHook && target) exposureHook(target, shooter);
}

bool groundGunsMayFire() { return isSinglePlayer() || isTeamGame(); }
