#include "aircraft/ai/AircraftControl.h"

#include "aircraft/entity/Aircraft.h"

namespace aircraft {

void AircraftControl::setPosition(const Point3F& p) { aircraft_.ctlSetPosition(p); }
void AircraftControl::setOrientation(float h, float p, float r) {
  aircraft_.ctlSetOrientation(h, p, r);
}
void AircraftControl::setAileron(float v) { aircraft_.ctlSetAileron(v); }
void AircraftControl::setElevator(float v) { aircraft_.ctlSetElevator(v); }
void AircraftControl::setRudder(float v) { aircraft_.ctlSetRudder(v); }
void AircraftControl::setThrottle(float v) { aircraft_.ctlSetThrottle(v); }
void AircraftControl::setTrigger(uint32_t mask, bool on) { aircraft_.ctlSetTrigger(mask, on); }
void AircraftControl::setEngine(bool on) { aircraft_.ctlSetEngine(on); }
void AircraftControl::setGear(bool down) { aircraft_.ctlSetGear(down); }
void AircraftControl::setSpeed(float v) { aircraft_.ctlSetSpeed(v); }

}  // namespace aircraft
