#pragma once
// The effects an aircraft leaves in the world: smoke balls, explosions,
// debris of broken-off parts and the falling pilot of a bail-out.
// Velocities of smoke and explosions in feet per second, of the pilot in
// metres per second.

#include <vector>

#include "Core/code/Point.h"
#include "world/display/WorldDisplays.h"

class Entity;

namespace aircraft {

void makeSmokeBall(int kind, const Point3F& point, const Point3F& velocity, float lifetime);
void makeExplosionEffect(int kind, const Point3F& point, const Point3F& velocity);
// Each piece broken off an aircraft falls as debris with the given spin
// (radians per second) and the aircraft's velocity (metres per second),
// scattered by up to 10 m/s on each axis.
void breakUpParts(std::vector<world::BrokenPiece>& pieces, const Point3F& velocity,
                  const Point3F& spin);
void launchFallingPilot(Entity& aircraft, const Point3F& point, const Point3F& velocity);

}  // namespace aircraft
