#pragma once
// The animated shape of an explosion or a smoke ball: loaded with its
// effect flags, playing its first sequence, drifting with the effect.

#include <memory>

#include "world/display/WorldDisplays.h"

class Entity;

namespace world {

// Null when no display can be made or the shape does not load.
std::unique_ptr<ShapeDisplay> makeAnimatedShape(const char* name);
// Moves the entity by velocity x dt, advances the animation and places the display.
void driftAnimatedShape(Entity& entity, ShapeDisplay& display, const Point3F& velocity, float dt);
// The animation ran to its end, and it does not loop.
bool animationEnded(const ShapeDisplay& display);

}  // namespace world
