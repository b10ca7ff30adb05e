#include "aircraft/fuel/FuelSystem.h"

#include <algorithm>

#include "services/prefs/FlightOptions.h"

namespace aircraft {

void FuelTank::leak(float dt) {
  if (prefs::noFuelBurn() || prefs::invulnerableInFlight()) return;
  fuel = std::max(0.0f, fuel - leakRate * dt);
}

float FuelTank::draw(float amount) {
  if (prefs::noFuelBurn()) return 0.0f;
  if (amount < fuel) {
    fuel -= amount;
    return 0.0f;
  }
  const float shortfall = amount - fuel;
  fuel = 0.0f;
  return shortfall;
}

FuelSystem::FuelSystem(const AircraftSpecsRecord& type)
    : tankCount_(std::clamp(type.tankCount, 0, kMaxFuelTanks)) {
  for (int32_t k = 0; k < tankCount_; ++k) {
    tanks_[k].capacity = type.tankCapacityLb[k];
    capacity_ += tanks_[k].capacity;
  }
}

void FuelSystem::fillTanks() {
  for (int32_t k = 0; k < tankCount_; ++k) tanks_[k].fuel = tanks_[k].capacity;
  recount();
}

void FuelSystem::stopFlow() {
  for (int32_t k = 0; k < tankCount_; ++k) tanks_[k].leakRate = 0.0f;
}

float FuelSystem::recount() {
  total_ = 0.0f;
  for (int32_t k = 0; k < tankCount_; ++k) total_ += tanks_[k].fuel;
  return total_;
}

float FuelSystem::percentFull() const {
  if (capacity_ <= 0.0f) return 0.0f;
  float fuel = 0.0f;
  for (int32_t k = 0; k < tankCount_; ++k) fuel += tanks_[k].fuel;
  return fuel * 100.0f / capacity_;
}

bool FuelSystem::consume(float dt, float amount) {
  if (recount() <= 0.0f) return false;
  for (int32_t k = 0; k < tankCount_; ++k) tanks_[k].leak(dt);
  const float share = amount / float(tankCount_);
  float unmet = 0.0f;
  for (int32_t k = 0; k < tankCount_; ++k) unmet = tanks_[k].draw(share + unmet);
  return unmet <= 0.0f;
}

}  // namespace aircraft
