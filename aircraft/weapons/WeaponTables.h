#pragma once
// The weapons table "data\Weapons.dat" (one 32-byte record per gun or store
// type) and the armament table "data\Armament.dat" (the gun groups of each
// aircraft type and loadout). Both are read once at simulation entry and
// dropped at its exit; a file that is missing or malformed leaves its table
// empty, so no gun can be made from it.

#include <cstdint>
#include <vector>

namespace aircraft {

inline constexpr const char* kWeaponsTableFile = "data\\Weapons.dat";
inline constexpr const char* kArmamentTableFile = "data\\Armament.dat";
inline constexpr int kWeaponRecordLength = 32;
inline constexpr int kArmamentRecordLength = 24;

struct WeaponRecord {
  uint8_t bytes[kWeaponRecordLength] = {};  // the record as the file holds it
  float rate = 0;                           // rounds per minute
  float muzzleSpeed = 0;                    // m/s
  int32_t sound = 0;                        // firing loop's sound id, 0 none
  int32_t kind = 0;                         // projectile kind
  float weight = 0;                         // the round's mass is this x kRoundMassPerWeight
};

inline constexpr float kRoundMassPerWeight = 0.3732418f;

struct ArmamentRecord {
  int32_t aircraftType = 0;
  int32_t loadout = 0;
  int32_t guns = 0;
  int32_t weapon = 0;  // row of the weapons table
  int32_t ammunition = 0;
  int32_t mountKind = 0;  // 0..5
};

// A second load while a table stands does nothing.
void loadWeaponsTable();
void freeWeaponsTable();
// Null, with one log line, for an index outside the table.
const WeaponRecord* weaponRecord(int32_t index);
int weaponsTableSize();

void loadArmamentTable();
void freeArmamentTable();
const std::vector<ArmamentRecord>& armamentTable();

WeaponRecord decodeWeaponRecord(const uint8_t* bytes);
ArmamentRecord decodeArmamentRecord(const uint8_t* bytes);

}  // namespace aircraft
