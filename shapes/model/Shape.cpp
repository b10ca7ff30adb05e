#include "shapes/model/Shape.h"

#include "shapes/materials/MaterialList.h"

namespace QZ {

Shape::Shape() = default;

Shape::~Shape() { clear(); }

void Shape::clear() {
  for (std::ptrdiff_t i = 0; i < meshes.count(); ++i) delete *meshes.at(i);
  delete materialList;
  materialList = nullptr;
  nodes.setSize(0);
  sequences.setSize(0);
  transitions.setSize(0);
  subSequences.setSize(0);
  keyframes.setSize(0);
  transforms.setSize(0);
  names.setSize(0);
  objects.setSize(0);
  meshes.setSize(0);
  details.setSize(0);
  frameTriggers.setSize(0);
  radius = 0;
  centre = boxMin = boxMax = Point3F(0, 0, 0);
  materialSlotCount = 0;
  alwaysDrawnNode = -1;
}

}  // namespace QZ
