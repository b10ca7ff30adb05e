#pragma once
// "OBJDAT.DAT": per object class and type, the damage strength, the hit box
// and the shadow box in feet, display values and whether it burns. 100-byte
// records of 25 four-byte values.

#include "world/tables/TableLayout.h"

// The fields in record order (their index in kObjectTypeFields).
enum ObjectTypeField : uint32_t {
  kOtClass,
  kOtType,
  kOtDamage,
  kOtDotColor,
  kOtDxNeg,
  kOtDyNeg,
  kOtDzNeg,
  kOtDxPos,
  kOtDyPos,
  kOtDzPos,
  kOtMaxRange,
  kOtHiRange,
  kOtMedRange,
  kOtLowRange,
  kOtDotRange,
  kOtDist,
  kOtMultiplier,
  kOtShNegX,
  kOtShNegY,
  kOtShNegZ,
  kOtShPosX,
  kOtShPosY,
  kOtShPosZ,
  kOtShadow,
  kOtFlamable,
  kObjectTypeFieldCount
};

inline constexpr TableField kObjectTypeFields[] = {
    {"CLASS", FieldType::U32, 0},      // object class 0..22, 255 for every class
    {"TYPE", FieldType::U32, 4},       // type 0..254, 255 for the class's default
    {"DAMAGE", FieldType::U32, 8},     // damage strength
    {"DOTCOLOR", FieldType::U32, 12},  // colour as a dot at long range
    {"DXNEG", FieldType::F32, 16},     // hit box, feet, object space
    {"DYNEG", FieldType::F32, 20},    {"DZNEG", FieldType::F32, 24},
    {"DXPOS", FieldType::F32, 28},    {"DYPOS", FieldType::F32, 32},
    {"DZPOS", FieldType::F32, 36},    {"MAXRANGE", FieldType::I32, 40},  // display ranges
    {"HIRANGE", FieldType::I32, 44},  {"MEDRANGE", FieldType::I32, 48},
    {"LOWRANGE", FieldType::I32, 52}, {"DOTRANGE", FieldType::I32, 56},
    {"DIST", FieldType::I32, 60},     {"MULTIPLIER", FieldType::I32, 64},
    {"SHNEGX", FieldType::F32, 68},  // shadow box, feet
    {"SHNEGY", FieldType::F32, 72},   {"SHNEGZ", FieldType::F32, 76},
    {"SHPOSX", FieldType::F32, 80},   {"SHPOSY", FieldType::F32, 84},
    {"SHPOSZ", FieldType::F32, 88},   {"SHADOW", FieldType::U32, 92},  // shadow kind of the display
    {"FLAMABLE", FieldType::U32, 96},                                  // non-zero: it can burn
};
static_assert(sizeof(kObjectTypeFields) / sizeof(kObjectTypeFields[0]) == kObjectTypeFieldCount);

inline constexpr TableLayout kObjectTypeLayout{"objdat", "OBJDAT.DAT", 100, TableHeader::Standard,
                                               kObjectTypeFields};
