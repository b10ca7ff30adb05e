#include "simview/objects/CockpitFactory.h"

#include <memory>

#include "aircraft/display/PlaneDisplay.h"
#include "simview/objects/TDCockpitObject.h"

namespace {

std::unique_ptr<aircraft::PlaneDisplay> makeCockpit() {
  auto* cockpit = new TDCockpitObject;
  TDCockpitObject::setCurrent(cockpit);
  return std::unique_ptr<aircraft::PlaneDisplay>(cockpit);
}

}  // namespace

void registerCockpitWithAircraft() { aircraft::setCockpitDisplayFactory(makeCockpit); }
