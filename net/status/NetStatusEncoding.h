#pragma once
// How networked objects travel: a 16-bit status word, a 9-byte packed world
// position, a 32-bit packed vector of three 9-bit magnitudes with signs
// (angles in degrees, velocities in metres per second) and a 6-byte vector
// in hundredths. Every block is a little byte array, never a struct image.

#include "Core/code/Point.h"

#include <cstdint>

// In an object record: bits 0-3 velocity code, 4-7 object type, 8-15 owner.
// In an aircraft state record: update bits owned by the aircraft.
class NetStatusEncoding {
 public:
  static constexpr uint16_t kDistantPlane = 0x4000;
  static constexpr int kProjectileSpeed = 500;  // the one speed the code can carry

  enum ObjectType : int { kNone = 0, kAircraft = 1, kProjectileA = 2, kProjectileB = 3, kHit = 5 };

  void SetUpdateBits(uint16_t bits) { word_ = bits; }
  uint16_t GetUpdateBits() const { return word_; }
  void SetObjectType(int type);
  int GetObjectType() const { return (word_ >> 4) & 0xF; }
  void SetOwner(int id);    // -1: none
  int GetOwner() const;     // -1 when none
  void SetVelocity(int v);  // only exactly 500 is carried
  int GetVelocity() const { return (word_ & 0xF) == 2 ? kProjectileSpeed : 0; }
  void SetDistantPlane() { word_ |= kDistantPlane; }

 private:
  uint16_t word_ = 0;
};

namespace NetPackedPosition {
inline constexpr int kSize = 9;
// Metres; x and y from 0 up to 256 sectors of 32768, z from -2000 up to
// about 24214, all in tenths.
void pack(uint8_t* out, const Point3F& position);
void unpack(const uint8_t* block, Point3F* position);
inline void packPlane(uint8_t* out, const Point3F& position) { pack(out, position); }
inline void unpackPlane(const uint8_t* block, Point3F* position) { unpack(block, position); }
}  // namespace NetPackedPosition

namespace NetPackedVector {
// Components truncated; magnitudes wrap at 512.
uint32_t pack(const Point3F& vector);
Point3F unpack(uint32_t packed);
// Radians in, whole degrees in [0, 360) on the wire, radians out.
uint32_t packAngles(const Point3F& radians);
Point3F unpackAngles(uint32_t packed);
}  // namespace NetPackedVector

namespace NetPackedCentiVector {
inline constexpr int kSize = 6;
void pack(uint8_t* out, const Point3F& vector);
Point3F unpack(const uint8_t* block);
}  // namespace NetPackedCentiVector
