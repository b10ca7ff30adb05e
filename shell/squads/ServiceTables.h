#pragma once
// What each air service fields in each period: pilots, squadrons, the
// aircraft its squadrons fly with their odds, and the "Pilot.ini" limits.

#include <cstdint>

namespace squads {

enum Service : uint32_t { German = 0, Italian = 1, British = 2, American = 3 };

inline constexpr uint32_t kPeriods = 4;
inline constexpr uint32_t kEndOfList = 47;

struct AircraftOdds {
  uint32_t type;  // kEndOfList ends a list
  int weight;
};

struct PeriodPreset {
  uint32_t pilots;
  uint32_t fighterSquadrons[4];
  uint32_t bomberSquadrons[4];
};

// A period outside 0 to 3 is period 0 with 200 pilots.
PeriodPreset Preset(uint32_t period);

// The kinds of aircraft list: the German service has four, the others the
// fighter and bomber kinds.
enum AircraftKind { Fighters = 0, Bombers = 1, Destroyers = 2, DiveBombers = 3 };

const AircraftOdds* AircraftList(uint32_t service, uint32_t period, AircraftKind kind);
// The type drawn for r (0 to 99): the first pair whose running weight sum
// exceeds r; kEndOfList when r is at or past the sum.
uint32_t AircraftForDraw(const AircraftOdds* list, int r);

// Where a limit lives in "Pilot.ini": the section (with %d for period + 1)
// and the key.
struct LimitKey {
  const char* section;
  const char* key;
};
// German kinds: fighters "JAGD_MAX", bombers "KAMP_MAX", destroyers
// "ZERS_MAX", dive bombers "STUR_MAX"; the others have fighters and bombers.
LimitKey LimitOf(uint32_t service, AircraftKind kind);
const char* ServiceName(uint32_t service);

}  // namespace squads
