#include "aircraft/display/PlaneDisplay.h"

namespace aircraft {
namespace {
PlaneDisplayFactory planeFactory = nullptr;
PlaneDisplayFactory cockpitFactory = nullptr;
}  // namespace

void setPlaneDisplayFactory(PlaneDisplayFactory factory) { planeFactory = factory; }

std::unique_ptr<PlaneDisplay> makePlaneDisplay() { return planeFactory ? planeFactory() : nullptr; }

void setCockpitDisplayFactory(PlaneDisplayFactory factory) { cockpitFactory = factory; }

std::unique_ptr<PlaneDisplay> makeCockpitDisplay() {
  return cockpitFactory ? cockpitFactory() : makePlaneDisplay();
}

}  // namespace aircraft
