#pragma once
// The object set file of a landmark, company or city tile
// ("LO%02x%02x%02x.DAT" by the owner's object class, type and variant, in
// lower-case hex): the table file header, then 20-byte packed records of the
// objects placed around the owner. Reading one turns the offsets into world
// axes by the owner's heading and replaces every city tile (class 20) by the
// objects of its own file, placed around the same owner.

#include <cstdint>
#include <vector>

#include "Core/code/Point.h"

inline constexpr uint32_t kObjectSetRecordSize = 20;
inline constexpr uint32_t kCityTileClass = 20;
// City tiles inside city tiles are expanded this deep; a file that names
// itself, directly or through others, stops here.
inline constexpr int kMaxCityTileDepth = 4;

struct ObjectSetEntry {
  uint32_t objectClass;  // 6 vehicle, 7 air defence, 8 ground force, 9 building, 19 company
  uint8_t type;
  uint8_t variant;
  uint32_t id;       // from the landmark object counter
  Point3F offset;    // x, y turned into world axes; z the height above the terrain
  float headingDeg;  // from the owner's heading
  uint8_t detail;    // 0 shows at every detail setting
};

void objectSetFileName(uint32_t objectClass, uint8_t type, uint8_t variant, char (&name)[16]);

// Offsets of the owner's frame in world axes, for an owner whose rotation
// about z is ownerRotationZ (radians).
void turnIntoWorldAxes(float ownerRotationZ, float x, float y, float* outX, float* outY);

// Appends the set's objects to `out` in file order. Every record read takes
// the next id from `objectCounter`, city tiles included. False when the file
// does not open or its header does not fit it (the set is then empty).
bool readObjectSet(const char* name, float ownerRotationZ, uint32_t& objectCounter,
                   std::vector<ObjectSetEntry>& out);
