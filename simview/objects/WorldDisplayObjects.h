#pragma once
// The display objects the world's own objects ask for (effects, buildings,
// projectiles, tracers, blast rings), registered with the world as its
// display factory.

#include <memory>

#include "world/display/WorldDisplays.h"

namespace QZ {
class ShapeInstance;
}

void registerWorldDisplays();
// A shape display object over a piece broken off another object's shape;
// null when the pool has no block left.
std::unique_ptr<world::ShapeDisplay> makeShapePiece(std::unique_ptr<QZ::ShapeInstance> piece);
void freeWorldDisplayPools();  // at the end of the program
