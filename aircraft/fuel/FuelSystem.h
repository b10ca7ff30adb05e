#pragma once
// An aircraft's internal fuel: up to six tanks, fuel by weight in pounds.
// The engines' burn is drawn in equal shares, and a tank's shortfall passes
// to the next, so the engines run until the last tank is dry.

#include <cstdint>

#include "aircraft/specs/AircraftSpecs.h"

namespace aircraft {

struct FuelTank {
  float capacity = 0.0f;  // lb
  float fuel = 0.0f;      // lb
  float leakRate = 0.0f;  // lb per second

  void leak(float dt);
  // What could not be supplied of `amount`.
  float draw(float amount);
};

class FuelSystem {
 public:
  static constexpr int32_t kAutomaticFeed = 9;

  explicit FuelSystem(const AircraftSpecsRecord& type);

  void fillTanks();
  void stopFlow();
  // True when the whole amount was supplied; false when not, or when empty.
  bool consume(float dt, float amount);
  float recount();
  float percentFull() const;  // 0 without tanks
  float getTotal() const { return total_; }
  float getCapacity() const { return capacity_; }
  int32_t getFeedMode() const { return feedMode_; }
  int32_t getTankCount() const { return tankCount_; }
  FuelTank& tank(int32_t k) { return tanks_[k]; }

 private:
  int32_t tankCount_;
  float capacity_ = 0.0f;
  float total_ = 0.0f;
  int32_t feedMode_ = kAutomaticFeed;
  FuelTank tanks_[kMaxFuelTanks];
};

}  // namespace aircraft
