#pragma once
// The effects an aircraft leaves in the world: smoke balls, explosions,
// debris of broken-off parts and the falling pilot of a bail-out. The world's
// effect and projectile classes come later; until then these make nothing.

#include <vector>

#include "Core/code/Point.h"

class Entity;

namespace aircraft {

void makeSmokeBall(int kind, const Point3F& point, const Point3F& velocity, float lifetime);
void makeExplosionEffect(int kind, const Point3F& point, const Point3F& velocity);
void breakUpParts(Entity& aircraft, const std::vector<int>& parts, const Point3F& velocity,
                  const Point3F& spin);
void launchFallingPilot(Entity& aircraft, const Point3F& point, const Point3F& velocity);

}  // namespace aircraft
