#pragma once
// The Fly Now screen's choices, 24 bytes that the shell also keeps in its Fly
// Now campaign file. The program reads the pilots per flight, the spawning
// fields and the flags; the rest belongs to the shell's screens.

#include <cstddef>
#include <cstdint>

inline constexpr size_t kFlyNowSettingsSize = 24;

enum FlyNowFlags : uint32_t {
  FlyNowDogfight = 1,
  FlyNowTimedSpawns = 2,
  FlyNowLimitAircraft = 4,
  // The toggles of the aircraft page, for the player's flight.
  FlyNowUnlimitedAmmunition = 8,
  FlyNowUnlimitedFuel = 0x10,
  FlyNowNoBlackouts = 0x20,
  FlyNowInvulnerable = 0x40,
  // Aircraft never collide with each other here: this one turns nothing off.
  FlyNowNoMidairCollisions = 0x80,
  FlyNowEasyLandings = 0x100,
  FlyNowLabels = 0x200,
  // The toggles of the opposition page.
  FlyNowOppositionAce = 0x400,
  FlyNowGroundFire = 0x800,
  FlyNowEveryFlag = 0xFFF,  // the dogfight's and the screen's eleven toggles
};

struct FlyNowSettings {
  uint8_t pilotsPerFlight;         // in the flights the shell's generators make in Fly Now
  uint8_t spawnedPilotsPerFlight;  // in each flight spawned during the mission
  uint8_t oppositionPageValue;     // byte 2: the opposition page's skill, 0 to 5
  uint8_t spawnMinutes;            // minutes between timed spawns
  uint32_t missionHour;            // 0 to 23
  uint8_t unusedSetting;           // byte 8: kept and passed on, used by nothing
  uint8_t theatre;                 // of the three
  uint8_t playerAircraftType;      // 47 or more: the shell picks one at random
  uint8_t spawnAircraftType;       // of the spawned opposing flights
  uint32_t missionType;            // 0 to 15, the shell's mission generator
  uint32_t dogfightAltitudeFeet;   // 0 to 20000
  uint32_t flags;                  // FlyNowFlags

  // The 24-byte image the shell stores, field by field.
  void encode(uint8_t* out) const;
  void decode(const uint8_t* in);
};

static_assert(offsetof(FlyNowSettings, spawnMinutes) == 3);
static_assert(offsetof(FlyNowSettings, missionHour) == 4);
static_assert(offsetof(FlyNowSettings, unusedSetting) == 8);
static_assert(offsetof(FlyNowSettings, playerAircraftType) == 10);
static_assert(offsetof(FlyNowSettings, spawnAircraftType) == 11);
static_assert(offsetof(FlyNowSettings, missionType) == 12);
static_assert(offsetof(FlyNowSettings, dogfightAltitudeFeet) == 16);
static_assert(offsetof(FlyNowSettings, flags) == 20);
static_assert(sizeof(FlyNowSettings) == kFlyNowSettingsSize);
