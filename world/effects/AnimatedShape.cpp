#include "world/effects/AnimatedShape.h"

#include "world/entity/Entity.h"

namespace world {

std::unique_ptr<ShapeDisplay> makeAnimatedShape(const char* name) {
  std::unique_ptr<ShapeDisplay> display = makeShapeDisplay();
  if (!display || !display->loadShape(name)) return nullptr;
  display->changeFlags(kDisplayTranslucent, kDisplayLit | kDisplayNoShadow);
  display->startAnimation();
  return display;
}

void driftAnimatedShape(Entity& entity, ShapeDisplay& display, const Point3F& velocity, float dt) {
  entity.setPosition(*entity.getPosition() + velocity * dt);
  display.advanceAnimation(dt);
  display.update(dt);
  display.setPosition(*entity.getPosition());
}

bool animationEnded(const ShapeDisplay& display) {
  return display.hasAnimation() && !display.animationLoops() && display.animationPosition() >= 1.0f;
}

}  // namespace world
