#pragma once
// Ties the aircraft to the world's projectiles: the hit and blast tests of
// the damage zones, who flies each aircraft, the debrief's hit events, the
// pilot records and the drag's Mach correction; and the guns' rounds made
// into projectiles. Installed when the aircraft class is given its world.

namespace aircraft {

void installProjectileHooks();

}  // namespace aircraft
