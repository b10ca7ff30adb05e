#include "aircraft/weapons/WeaponStations.h"

#include <algorithm>
#include <cmath>

namespace aircraft {

WeaponStations::WeaponStations(int32_t aircraftType, int32_t loadout, GunCarrier* carrier)
    : aircraftType_(aircraftType), loadout_(loadout) {
  loadArmamentTable();
  for (const ArmamentRecord& row : armamentTable()) {
    if (row.aircraftType != aircraftType_ || row.loadout != loadout_) continue;
    if (auto gun = Gun::create(row, carrier)) guns_.push_back(std::move(gun));
  }
}

WeaponStations::~WeaponStations() {
  if (playerStations() == this) setPlayerStations(nullptr);
}

bool WeaponStations::hasKind(int kind) const {
  for (const auto& gun : guns_) {
    if (gun->mountKind() == kind) return true;
  }
  return false;
}

int32_t WeaponStations::maxAmmunition(int kind) const {
  int32_t most = 0;
  for (const auto& gun : guns_) {
    if (gun->mountKind() == kind) most = std::max(most, gun->ammunitionCount());
  }
  return most;
}

namespace {
bool inMask(const Gun& gun, uint32_t mask) {
  return gun.mountKind() >= 0 && gun.mountKind() < 32 && (mask & mountMask(gun.mountKind()));
}
}  // namespace

void WeaponStations::muzzleSpeedStats(uint32_t mask, float* mean, float* deviation) const {
  float sum = 0;
  int count = 0;
  for (const auto& gun : guns_) {
    if (!inMask(*gun, mask)) continue;
    sum += gun->weapon().muzzleSpeed;
    ++count;
  }
  const float average = count ? sum / float(count) : 0.0f;
  float spread = 0;
  for (const auto& gun : guns_) {
    if (inMask(*gun, mask)) spread += std::fabs(gun->weapon().muzzleSpeed - average);
  }
  if (mean) *mean = average;
  if (deviation) *deviation = count ? spread / float(count) : 0.0f;
}

float WeaponStations::reach(uint32_t mask) const {
  float farthest = 0;
  for (const auto& gun : guns_) {
    if (!inMask(*gun, mask)) continue;
    const float r = gun->reach();
    if (!(r > 0)) return 0;
    farthest = std::max(farthest, r);
  }
  return farthest;
}

void WeaponStations::fire(uint32_t mask, int32_t latch) {
  for (const auto& gun : guns_) {
    if (inMask(*gun, mask)) gun->pull(latch);
  }
}

void WeaponStations::ceaseFire(uint32_t mask) {
  for (const auto& gun : guns_) {
    if (inMask(*gun, mask)) gun->release();
  }
}

void WeaponStations::update(float dt) {
  for (const auto& gun : guns_) gun->update(dt);
}

void WeaponStations::reload() {
  for (const auto& gun : guns_) gun->reload();
}

bool WeaponStations::isFiring(int kind) const {
  for (const auto& gun : guns_) {
    if (gun->mountKind() == kind) return gun->isFiring();
  }
  return false;
}

}  // namespace aircraft
