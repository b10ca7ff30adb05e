#pragma once
// How an AI pilot acts: the same commands a player gives, through a table
// of operations on its aircraft. Commands -100..100, throttle 0..100.

#include <cstdint>

#include "Core/code/Point.h"

namespace aircraft {

class Aircraft;

class ObjectControl {
 public:
  virtual ~ObjectControl() = default;
  virtual void setPosition(const Point3F& point) = 0;
  virtual void setOrientation(float heading, float pitch, float roll) = 0;  // degrees
  virtual void setAileron(float v) = 0;
  virtual void setElevator(float v) = 0;
  virtual void setRudder(float v) = 0;
  virtual void setThrottle(float v) = 0;
  virtual void setTrigger(uint32_t mask, bool on) = 0;
  virtual void setEngine(bool on) = 0;
  virtual void setGear(bool down) = 0;
  virtual void setSpeed(float metresPerSecond) = 0;
};

class AircraftControl : public ObjectControl {
 public:
  explicit AircraftControl(Aircraft& aircraft) : aircraft_(aircraft) {}
  void setPosition(const Point3F& point) override;
  void setOrientation(float heading, float pitch, float roll) override;
  void setAileron(float v) override;
  void setElevator(float v) override;
  void setRudder(float v) override;
  void setThrottle(float v) override;
  void setTrigger(uint32_t mask, bool on) override;
  void setEngine(bool on) override;
  void setGear(bool down) override;
  void setSpeed(float metresPerSecond) override;

 private:
  Aircraft& aircraft_;
};

}  // namespace aircraft
