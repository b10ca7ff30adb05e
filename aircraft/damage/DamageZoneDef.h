#pragma once
// What each of an aircraft type's 73 damage zones can take and what losing it
// does, read from the type's damage file "AC%02xdam.dat" (two lowercase hex
// digits), or "ACdamdef.dat" when the type has none. A table file: from
// offset 100, 96-byte records until a read fails, each filling the zone it
// names. One table per type, shared by every aircraft of the type.

#include <cstddef>
#include <cstdint>

namespace aircraft {

inline constexpr int kZoneCount = 73;
inline constexpr int kZoneLinkCount = 4;
inline constexpr int kZoneEffectCount = 4;
inline constexpr size_t kDamageRecordSize = 96;
inline constexpr size_t kDamageFileHeader = 100;
inline constexpr const char* kDefaultDamageFile = "ACdamdef.dat";
inline constexpr uint32_t kNoSound = 0xFFFFFFFF;

// Zones with fixed roles (the display object's part table).
enum Zone : int {
  kZoneFrontFuselage = 0,  // never lost
  kZonePilot = 2,
  kZoneSecondPilot = 4,
  kZoneMainGear = 5,
  kZoneEngine = 6,
  kZoneLeftGear = 11,
  kZoneRightFlaps = 16,
  kZoneRightGear = 17,
  kZoneTailWheel = 22,
  kReportedZoneCount = 30,  // zones 0..29 go over the network
};

struct ZoneLink {
  int32_t component = -1;  // flight-model component, -1 none
  float factor = 0.0f;
};

struct DamageZoneDef {
  bool defined = false;
  bool hittable = false;
  uint32_t damageSound = kNoSound;  // played as the fraction rises through 0.2
  bool breaksOff = false;
  bool crashCritical = false;  // lost on the first ground contact: a crash
  float lossFraction = 0.0f;
  float hitFactor = 0.0f;
  float strength = 0.0f;
  float armourFraction = 0.0f;
  float weightFactor = 0.0f;
  float frictionFactor = 0.0f;
  float thresholds[kZoneEffectCount] = {};
  uint32_t reserved = 0;
  ZoneLink links[kZoneLinkCount];
};

struct DamageTable {
  DamageZoneDef zones[kZoneCount];
};

// Fills `table` from the records after the header. A record naming a zone
// above 72 or a component above 31 (other than -1) is skipped with a log line
// naming `fileName`; a later record for a zone replaces an earlier one.
// Returns the records taken.
int decodeDamageRecords(const uint8_t* records, size_t size, DamageTable& table,
                        const char* fileName);

// The name of a type's own damage file.
void damageFileName(int type, char (&out)[16]);

// The cached table of a type (0..46), read on first use; null for another
// type. Neither file opening gives a table with no zone defined.
const DamageTable* damageTableOf(int type);
void freeDamageTables();

}  // namespace aircraft
