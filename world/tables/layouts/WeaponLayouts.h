#pragma once
// The weapons table "data\Weapons.dat" (32-byte records) and the armament
// table "data\Armament.dat" (24-byte records: the gun groups of each
// aircraft type and loadout).

#include "world/tables/TableLayout.h"

inline constexpr TableField kWeaponFields[] = {
    {"RATE", FieldType::F32, 8},          // rounds per minute
    {"MUZZLESPEED", FieldType::F32, 12},  // handed to the projectile
    {"SOUND", FieldType::I32, 16},        // firing sound id
    {"KIND", FieldType::I32, 24},         // projectile kind
    {"WEIGHT", FieldType::F32, 28},       // projectile weight
};
inline constexpr TableLayout kWeaponLayout{"weapons", "Weapons.dat", 32, TableHeader::Standard,
                                           kWeaponFields};

inline constexpr TableField kArmamentFields[] = {
    {"ACTYPE", FieldType::I32, 0},   // aircraft type
    {"LOADOUT", FieldType::I32, 4},  // loadout number
    {"GUNS", FieldType::I32, 8},     // guns in the group
    {"WEAPON", FieldType::I32, 12},  // index into the weapons table
    {"AMMO", FieldType::I32, 16},    // rounds
    {"MOUNT", FieldType::I32, 20},   // mount kind 0..5
};
inline constexpr TableLayout kArmamentLayout{"armament", "Armament.dat", 24, TableHeader::Standard,
                                             kArmamentFields};
