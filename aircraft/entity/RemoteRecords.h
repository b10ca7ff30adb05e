#pragma once
// What arrives for another player's aircraft, unpacked by the network code:
// its state record, its damage, a shot it fired and a hit it took.

#include <cstdint>

#include "Core/code/Point.h"

namespace aircraft {

// Bits of the status word that goes with every aircraft state record.
enum NetStatusBit : uint16_t {
  kStatusSmoke = 0x0001,
  kStatusEngine = 0x0002,
  kStatusGunsFiring = 0x0004,
  kStatusCannonFiring = 0x0008,
  kStatusGearDown = 0x0010,
  kStatusOnGround = 0x0020,
  kStatusCrashed = 0x0040,
  kStatusDestroyed = 0x0080,
  kStatusEngineSmoke = 0x0100,
  kStatusEngineFire = 0x0200,
  kStatusDamageChanged = 0x2000,
  kStatusDistantPlane = 0x4000,
};

struct RemoteState {
  Point3F position;     // metres
  Point3F orientation;  // heading, pitch, roll in degrees
  Point3F velocity;     // metres per second
  uint16_t status = 0;
};

inline constexpr int kRemoteDamageZones = 30;
inline constexpr uint32_t kAllUndamagedMark = 0x80000000u;

struct RemoteDamage {
  uint32_t zoneMask = 0;  // bit i zone i, bit 31 the all-undamaged mark
  // The message's bytes, one per set zone bit in zone order: percent.
  uint8_t percent[kRemoteDamageZones] = {};
  int count = 0;  // bytes present
};

// A bomb (object type 2) or rocket (3) another player's aircraft let go.
struct RemoteShot {
  int objectType = 2;
  Point3F position;      // metres
  Point3F rotation;      // radians
  Point3F baseVelocity;  // metres per second
  float speed = 0.0f;    // the status word's velocity code: 500 or 0
};

struct RemoteHit {
  Point3F offset;      // metres from the aircraft's position
  Point3F velocity;    // the hit aircraft's, metres per second
  int32_t owner = -1;  // the shooter's pilot id
};

}  // namespace aircraft
