#pragma once
// Makes the ground guns' shots into projectiles: the shell with its burst
// altitude and fuse, and the flak gun's puff of smoke at the muzzle.

void installFlakProjectiles();  // into setFlakShellMaker
