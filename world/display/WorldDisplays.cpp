#include "world/display/WorldDisplays.h"

namespace world {

namespace {
DisplayFactory registered;
}

void setDisplayFactory(const DisplayFactory& factory) { registered = factory; }

std::unique_ptr<ShapeDisplay> makeShapeDisplay() {
  return registered.shape ? registered.shape() : nullptr;
}

std::unique_ptr<LineDisplay> makeLineDisplay() {
  return registered.line ? registered.line() : nullptr;
}

std::unique_ptr<RectDisplay> makeRectDisplay() {
  return registered.rect ? registered.rect() : nullptr;
}

}  // namespace world
