#pragma once
// The weapon stations of one aircraft: the guns its type and loadout carry,
// fired, stopped and reloaded by mount-kind masks (kind n is bit 1 << n);
// and the player's choice of which kinds the two triggers fire.

#include <cstdint>
#include <memory>
#include <vector>

#include "aircraft/weapons/Gun.h"

namespace aircraft {

inline constexpr int kMountKinds = 6;
inline constexpr uint32_t mountMask(int kind) { return 1u << kind; }
inline constexpr int kBombMount = 4;  // the armament table's mount kind of bombs

class WeaponStations {
 public:
  // Every armament row of the type and loadout, in file order; rows whose
  // gun cannot be made are left out.
  WeaponStations(int32_t aircraftType, int32_t loadout, GunCarrier* carrier);
  ~WeaponStations();
  WeaponStations(const WeaponStations&) = delete;
  WeaponStations& operator=(const WeaponStations&) = delete;

  bool hasKind(int kind) const;
  int32_t maxAmmunition(int kind) const;  // 0 when none
  // Over the guns of the mask: the mean muzzle speed and the mean absolute
  // deviation from it, 0 when none; either output may be null.
  void muzzleSpeedStats(uint32_t mask, float* mean, float* deviation) const;
  // The farthest the rounds of the mask's guns fly before they are spent;
  // 0 when none or one of them is not limited by its gun.
  float reach(uint32_t mask) const;
  void fire(uint32_t mask, int32_t latch);
  void ceaseFire(uint32_t mask);
  float weight() const { return 0; }
  void update(float dt);
  void reload();
  bool isFiring(int kind) const;  // the first gun of that kind

  const std::vector<std::unique_ptr<Gun>>& guns() const { return guns_; }

 private:
  int32_t aircraftType_;
  int32_t loadout_;
  std::vector<std::unique_ptr<Gun>> guns_;
};

// The player's stations and the kinds the two triggers fire.
// Guns: 0 none, 1 kind 0, 2 kind 1, 3 kinds 0 and 1. Secondary: 0 none,
// 1 kind 2, 2 kind 3, 3 kinds 2 and 3, 4 kind 4 one at a time, 5 kind 4 in
// a salvo, 6 kind 5.
void setPlayerStations(WeaponStations* stations);
WeaponStations* playerStations();
void cycleGuns();
void fireGuns();
void cycleSecondary();
void fireSecondary();
int gunSelection();
int secondarySelection();
void raiseStationRequest();
bool stationRequestRaised();
void clearStationRequest();

}  // namespace aircraft
