#pragma once
// The instruments of the player's cockpit as the aircraft sets them each
// frame. The cockpit display object above the aircraft gives them; any
// other display object has none.

#include <cstdint>

class UTTime;

namespace aircraft {

class CockpitGauges {
 public:
  virtual ~CockpitGauges() = default;

  virtual void setAirspeedNeedle(float kilometresPerHour) = 0;
  virtual void setAltimeter(float metres) = 0;
  virtual void setClock(const UTTime& timeOfDay) = 0;
  virtual void setGaugeB(float fuelPercent) = 0;
  virtual void setGaugeA(float engineTemperature) = 0;
  virtual void setTachometer(float fraction) = 0;   // 0..1
  virtual void setManifoldPressure(float ata) = 0;  // absolute, in atmospheres
  virtual void setCompass(float degrees) = 0;
  virtual void setAttitude(float bank, float pitch) = 0;
  virtual void setClimbIndicator(float value) = 0;
  virtual void setLampA(float state) = 0;      // the gear's command
  virtual void setFuelGauge(float value) = 0;  // the flaps' setting, 0..1
  virtual void setAmmoCounter1(int32_t rounds) = 0;
  virtual void setAmmoCounter2(int32_t rounds) = 0;
  virtual void setStationLamps(int32_t stateA, int32_t stateB) = 0;  // -1, 0 or 1 each
  virtual void finishGauges() = 0;

  // 21 while the camera sits in the cockpit; 20 or below are the views that
  // shake with the buffet.
  virtual uint32_t getViewId() const = 0;
};

}  // namespace aircraft
