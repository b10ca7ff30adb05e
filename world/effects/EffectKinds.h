#pragma once
// The kinds of the world's effects: what each explosion kind shows, sounds
// and leaves behind, and the shape of each smoke kind.

#include <cstdint>

namespace world {

inline constexpr int kExplosionKinds = 13;
inline constexpr int kSmokeKinds = 7;
inline constexpr int kNoSmoke = -1;

enum ExplosionKind : int {
  kExplosionDirtSmall = 4,
  kExplosionDirtBig = 5,
  kExplosionGroundHit = 6,
  kExplosionSplash = 7,
  kExplosionSparks = 8,
  kExplosionWater = 9,
  kExplosionAirSmall = 10,
  kExplosionAirMedium = 11,
  kExplosionAirRocket = 12,
};

struct ExplosionKindRow {
  bool randomSound;
  uint32_t sound;       // the lower bound when random
  uint32_t soundUpper;  // random sounds only
  int endSmoke;         // kNoSmoke: none
  float endSmokeLifetime;
  float endSmokeExtra;
  int ringSize;  // 0: no blast ring
  const char* shape;
};

// Null for a kind outside 0..12.
const ExplosionKindRow* explosionKind(int kind);
// Null for a kind outside 0..6.
const char* smokeShape(int kind);

}  // namespace world
