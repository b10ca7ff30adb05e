#include "world/projectiles/ProjectileTypes.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

constexpr ProjectileRow kRows[kProjectileRows] = {
    {kDisplayPoint, "", 0.03f, 0.3f, {0.5f, 0.5f, 0.5f}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayPoint, "", 0.03f, 0.3f, {1.0f, 0.0f, 0.0f}, 0.0f, 8, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.06f, 0.0f, {}, 65.0f, 10, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.06f, 0.0f, {}, 65.0f, 10, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.14f, 0.0f, {}, 115.0f, 11, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.31f, 0.0f, {}, 180.0f, 5, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "rocket.qzs", 0.0f, 0.0f, {}, 75.0f, 12, 0, 0.0f},
    {kDisplayTrail,
     "BltFlame.bmp",
     0.0f,
     0.25f,
     {1.0f, 1.0f, 0.0f},
     0.0f,
     kNoExplosion,
     kNoSmokeTrail,
     20.0f},
    {kDisplayShape, "bomb1.qzs", 0.5f, 0.0f, {}, 270.0f, 5, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 8.26f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 8.26f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 5.5f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.03f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.03f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 0.0f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 41.3f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 41.3f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
    {kDisplayShape, "bullit.qzs", 165.2f, 0.0f, {}, 0.0f, kNoExplosion, kNoSmokeTrail, 0.0f},
};

constexpr int32_t kFirstSharedKind = 11;  // kinds 11 to 31 share row 11
constexpr int32_t kFirstHighKind = 32;    // from here: row = kind - 20
constexpr int32_t kHighKindShift = 20;

}  // namespace

int32_t projectileRow(int32_t kind) {
  if (kind < 0 || kind >= kProjectileKinds) return -1;
  if (kind < kFirstSharedKind) return kind;
  if (kind < kFirstHighKind) return kFirstSharedKind;
  return kind - kHighKindShift;
}

const ProjectileRow& projectileRowData(int32_t row) { return kRows[row]; }

bool isGunRow(int32_t row) { return row == 0 || row == 1 || row == 7; }

bool isGunKind(int32_t kind) {
  return kind == 0 || kind == 1 || kind == 7 || kind == 32 || kind == 33 || kind == 34;
}

bool isExplosiveKind(int32_t kind) {
  const int32_t row = projectileRow(kind);
  return row >= 0 && kRows[row].blastEnergy != 0.0f;
}

// The single-precision 0.05 lies just above the limit: it is two parts.
int32_t flightStepCount(float seconds) {
  constexpr double kLimit = 0.05;
  constexpr int32_t kMaxParts = 1 << 20;  // a time no frame has; not a number is one part
  if (!(double(seconds) > kLimit)) return 1;
  if (!(double(seconds) < kLimit * kMaxParts)) return kMaxParts;
  auto parts = std::max(int32_t(2), int32_t(std::ceil(double(seconds) / kLimit)) - 1);
  while (double(seconds / float(parts)) > kLimit) ++parts;
  return parts;
}

}  // namespace world
