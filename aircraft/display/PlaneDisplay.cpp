#include "aircraft/display/PlaneDisplay.h"

namespace aircraft {
namespace {
PlaneDisplayFactory planeFactory = nullptr;
}

void setPlaneDisplayFactory(PlaneDisplayFactory factory) { planeFactory = factory; }

std::unique_ptr<PlaneDisplay> makePlaneDisplay() { return planeFactory ? planeFactory() : nullptr; }

}  // namespace aircraft
