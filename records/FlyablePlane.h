#pragma once
// The aircraft types that can be flown, and one flyable type.

#include "Core/code/UTDate.h"

#include <cstddef>
#include <cstdint>

enum AircraftType : uint32_t {
  FirstAircraftType = 0,
  LastAircraftType = 46,
  NoAircraftType = 47,
};
inline constexpr uint32_t kFlyableTypeCount = 47;

// 0 to 46 stay, every other number means none.
inline AircraftType toAircraftType(uint32_t number) {
  return number < kFlyableTypeCount ? AircraftType(number) : NoAircraftType;
}

inline constexpr size_t kPlaneDisplayNameSize = 80;
inline constexpr size_t kPlaneIdentifierSize = 32;

struct FlyablePlane {
  FlyablePlane(AircraftType type, uint32_t classWord, const UTDate& startOfService,
               const UTDate& endOfService, uint32_t textNumber, const char* identifier,
               float factor, uint32_t valueWord);

  uint32_t aircraftType;
  uint32_t classWord;                       // 17 for every type; no reader
  char displayName[kPlaneDisplayNameSize];  // the program's text of the type
  char identifier[kPlaneIdentifierSize];    // "AC_..."
  uint32_t valueWord;                       // 0; no reader
  float factor;                             // 0.25; no reader
  UTDate startOfService;
  UTDate endOfService;
};

// The "AC_" identifier of a flyable type; null for any other number.
const char* flyablePlaneIdentifier(uint32_t type);
