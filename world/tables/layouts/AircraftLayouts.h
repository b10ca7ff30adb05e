#pragma once
// The aircraft's tables: the type data "ACUlmara.dat" (728 bytes per type),
// the damage definitions "AC%02xdam.dat" and "ACdamdef.dat" (96 bytes per
// zone) and the AI table "apinfo.dat" (254 arrays of one f32 per aircraft
// type, no header: each record is one array).

#include "world/tables/TableLayout.h"

inline constexpr TableField kAircraftSpecsFields[] = {
    {"EXTSHAPE", FieldType::Text, 0, 80},       // external shape name
    {"COCKPITSHAPE", FieldType::Text, 80, 80},  // cockpit shape name
    {"GLIMITPOS", FieldType::F32, 240},         // load-factor limits, g
    {"GLIMITNEG", FieldType::F32, 244},
    {"AEROBATIC", FieldType::I32, 252},      // 0: the autopilot banks 30 degrees at most
    {"RANGE", FieldType::F32, 256},          // miles
    {"REFSPEED", FieldType::F32, 260},       // mph, for the autopilot
    {"AIRSTARTSPEED", FieldType::F32, 264},  // of an aircraft starting in the air
    {"CLIMBFIGURE", FieldType::F32, 268},    // feet climbed per metre flown, for route planning
    {"SPARE272", FieldType::I32, 272, 1, true},
    {"SPARE276", FieldType::I32, 276, 1, true},
    {"GEARLEGS", FieldType::I32, 280},  // 0..3
    {"GEARLEG0", FieldType::F32, 284, 3},
    {"GEARLEG1", FieldType::F32, 296, 3},
    {"GEARLEG2", FieldType::F32, 308, 3},
    {"APALTGAIN", FieldType::F32, 320},  // autopilot gains
    {"APCLIMBGAIN", FieldType::F32, 324},
    {"APPITCHGAIN", FieldType::F32, 328},
    {"APATTITUDEGAIN", FieldType::F32, 332},
    {"SPARE336", FieldType::F32, 336, 1, true},
    {"SPARE340", FieldType::F32, 340, 1, true},
    {"SPARE344", FieldType::F32, 344, 1, true},
    {"TANKS", FieldType::I32, 348},  // internal fuel tanks, 0..6
    {"TANKCAPACITY", FieldType::F32, 352, 6},
    {"SPARE724", FieldType::I32, 724, 1, true},
};
inline constexpr TableLayout kAircraftSpecsLayout{"acspecs", "ACUlmara.dat", 728,
                                                  TableHeader::Standard, kAircraftSpecsFields};

inline constexpr TableField kDamageFields[] = {
    {"ZONE", FieldType::U32, 0},  // 0..72
    {"BREAKSOFF", FieldType::U32, 4},
    {"CRASHCRITICAL", FieldType::U32, 8},
    {"HITTABLE", FieldType::U32, 12},
    {"LOSSFRACTION", FieldType::F32, 16},
    {"HITFACTOR", FieldType::F32, 20},
    {"STRENGTH", FieldType::U32, 24},
    {"ARMOUR", FieldType::F32, 28},
    {"WEIGHTFACTOR", FieldType::F32, 32},
    {"FRICTION", FieldType::F32, 36},
    {"THRESHOLD", FieldType::F32, 40, 4},  // damage fraction starting each effect slot
    {"SOUND", FieldType::U32, 56},
    {"RESERVED", FieldType::U32, 60, 1, true},
    // Flight-model links: the component index (-1 none) and its factor.
    {"LINK0COMPONENT", FieldType::I32, 64},
    {"LINK0FACTOR", FieldType::F32, 68},
    {"LINK1COMPONENT", FieldType::I32, 72},
    {"LINK1FACTOR", FieldType::F32, 76},
    {"LINK2COMPONENT", FieldType::I32, 80},
    {"LINK2FACTOR", FieldType::F32, 84},
    {"LINK3COMPONENT", FieldType::I32, 88},
    {"LINK3FACTOR", FieldType::F32, 92},
};
inline constexpr TableLayout kDamageLayout{"damage", "ACdamdef.dat", 96, TableHeader::Standard,
                                           kDamageFields};

inline constexpr uint32_t kAircraftTypeCount = 47;
inline constexpr TableField kAiTableFields[] = {
    {"TYPE", FieldType::F32, 0, kAircraftTypeCount},  // the value of each aircraft type
};
// The arrays in file order: 4 climb pitches, 4 unread, 3 x 80 speed-bin
// ratings (the second and third unread), 4 maximum speeds, the stall speed, one unread.
inline constexpr TableLayout kAiTableLayout{
    "apinfo", "apinfo.dat", 4 * kAircraftTypeCount, TableHeader::None, kAiTableFields, 254};
