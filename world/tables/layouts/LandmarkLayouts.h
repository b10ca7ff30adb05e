#pragma once
// The landmarks of a theatre ("LndmrksX.dat", X the theatre digit: 63-byte
// packed records) and the object set of a landmark, company or city tile
// ("LO%02x%02x%02x.DAT" by the owner's class, type and variant: 20-byte
// packed records).

#include "world/tables/TableLayout.h"

inline constexpr TableField kLandmarkFields[] = {
    {"ID", FieldType::U32, 0},         {"TYPE", FieldType::U8, 4},
    {"VARIANT", FieldType::U8, 5},  // with class and type it names the object set
    {"SIDE", FieldType::U8, 6},        {"X", FieldType::F32, 7},          // metres
    {"Y", FieldType::F32, 11},         {"ALTITUDE", FieldType::F32, 15},  // feet
    {"HEADING", FieldType::F32, 19},                                      // degrees
    {"NAME", FieldType::Text, 23, 40},
};
inline constexpr TableLayout kLandmarkLayout{"landmarks", "LndmrksX.dat", 63, TableHeader::Standard,
                                             kLandmarkFields};

inline constexpr TableField kObjectSetFields[] = {
    {"CLASS", FieldType::U8, 0},  // 6, 7, 8, 9, 19 or 20
    {"TYPE", FieldType::U8, 1},      {"VARIANT", FieldType::U8, 2},
    {"XOFFSET", FieldType::F32, 3},  // metres, in the owner's frame
    {"YOFFSET", FieldType::F32, 7},  {"HEIGHT", FieldType::F32, 11},  // metres above the terrain
    {"HEADING", FieldType::F32, 15},                                  // degrees from the owner's
    {"DETAIL", FieldType::U8, 19},  // 0 shows at every detail setting
};
inline constexpr TableLayout kObjectSetLayout{"objectset", "LO%02x%02x%02x.DAT", 20,
                                              TableHeader::Standard, kObjectSetFields};
