#pragma once
// What a landmark's type decides: the range within which its object set
// comes into the world, and the damage at which it counts as destroyed at
// each difficulty.

#include <cstdint>

// Squared metres; 0 for a type that is never activated.
float landmarkActivationRangeSq(uint8_t type);
// The fraction of the set's strength destroyed at which the landmark is
// destroyed, for difficulty 0, 1 or 2 (any other counts as 2). Types 6 to
// 9 and above have no row: 0, so their first report destroys them.
float landmarkDestroyedThreshold(uint8_t type, uint32_t difficulty);
// The type's name for messages ("Aerodrome", "City", ...); null without a row.
const char* landmarkTypeName(uint8_t type);

enum LandmarkType : uint8_t {
  kLandmarkAerodrome = 0,
  kLandmarkCity = 1,
  kLandmarkSupply = 2,
  kLandmarkRailyard = 3,
  kLandmarkBridge = 4,
  kLandmarkFactory = 5,
};
