#pragma once
// Ties the aircraft to the world's projectiles: the aircraft given to the
// projectiles as their targets (AircraftTargets), and the guns' rounds made
// into projectiles. Installed when the aircraft class is given its world.

namespace aircraft {

void installProjectileHooks();

}  // namespace aircraft
