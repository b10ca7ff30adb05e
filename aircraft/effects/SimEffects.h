#pragma once
// The effects an aircraft leaves in the world: smoke balls, explosions,
// debris of broken-off parts and the falling pilot of a bail-out.
// Velocities of smoke and explosions in feet per second, of the pilot in
// metres per second.

#include <vector>

#include "Core/code/Point.h"

class Entity;

namespace aircraft {

void makeSmokeBall(int kind, const Point3F& point, const Point3F& velocity, float lifetime);
void makeExplosionEffect(int kind, const Point3F& point, const Point3F& velocity);
// The display objects cannot yet hand over a broken-off piece of their
// shape, so no debris is made (the parts are hidden where they were).
void breakUpParts(Entity& aircraft, const std::vector<int>& parts, const Point3F& velocity,
                  const Point3F& spin);
void launchFallingPilot(Entity& aircraft, const Point3F& point, const Point3F& velocity);

}  // namespace aircraft
