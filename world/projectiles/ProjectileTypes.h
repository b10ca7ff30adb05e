#pragma once
// What each kind of projectile is: its row of the type table (display,
// drag, blast, explosion, smoke trail, start offset), the gun and explosive
// kinds, and how a span of time is cut into flight steps.

#include <cstdint>

namespace world {

inline constexpr int32_t kProjectileKinds = 38;  // 0 to 37
inline constexpr int32_t kProjectileRows = 18;
inline constexpr int32_t kNoExplosion = 13;
inline constexpr int32_t kNoSmokeTrail = 7;

enum ProjectileDisplayKind : int32_t {
  kDisplayPoint = 0,  // a line whose two ends are the current position
  kDisplayTrail = 1,  // a line from the previous position to the current one
  kDisplayShape = 2,
};

struct ProjectileRow {
  int32_t display;
  const char* name;  // the shape, or the line's bitmap; "" for a plain line
  float drag;        // 0: none
  float lineWidth;
  float color[3];
  float blastEnergy;  // non-zero: explosive
  int32_t explosion;  // kNoExplosion: none
  int32_t smoke;      // kNoSmokeTrail: none
  float startOffset;  // metres along the firing direction
};

int32_t projectileRow(int32_t kind);  // -1 for a kind outside 0..37
const ProjectileRow& projectileRowData(int32_t row);
bool isGunRow(int32_t row);
bool isGunKind(int32_t kind);
bool isExplosiveKind(int32_t kind);
// The equal parts a time is flown in: one up to 0.05 s, else the fewest
// parts of at most 0.05 s each (compared in double precision).
int32_t flightStepCount(float seconds);

}  // namespace world
