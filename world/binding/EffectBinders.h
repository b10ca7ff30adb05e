#pragma once
// The binders of the projectiles, the effects and the ground structures:
// each stores the world in its class and puts the class's steps into the
// world update's slots and its end-of-flight deletion into the exit slots.

class EntityWorld;

void bindProjectiles(EntityWorld* world);
void bindFires(EntityWorld* world);
void bindSmoke(EntityWorld* world);
void bindExplosions(EntityWorld* world);
void bindDebris(EntityWorld* world);
void bindBlastRings(EntityWorld* world);
void bindAirDefenceChains(EntityWorld* world);
void bindBrigades(EntityWorld* world);
void bindCompanies(EntityWorld* world);
void bindBuildings(EntityWorld* world);
