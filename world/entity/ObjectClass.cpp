/*
 * Looks up the fixed-width label of an object class, using its code as the index.
 */
#include "world/entity/ObjectClass.h"

namespace {

constexpr const char* kNames[] = {
    "FLIGHTS CLASS      ", "BRIGADES CLASS     ", "LANDMARKS CLASS    ", "AIRCRAFT CLASS     ",
    "SOLDIERS CLASS     ", "DUMMY 1 CLASS      ", "VEHICLES CLASS     ", "AIR DEFENSE CLASS  ",
    "GROUND FORCES CLASS", "BUILDINGS CLASS    ", "DEBRIS CLASS       ", "PROJECTILES CLASS  ",
    "EXPLOSIONS CLASS   ", "SMOKE CLASS        ", "CLOUDS CLASS       ", "SQUADRONS CLASS    ",
    "PILOT CLASS        ", "CELESTIAL CLASS    ", "FIRE CLASS         ", "COMPANY CLASS      ",
    "CITY TILE CLASS    "};

}  // namespace

const char* objectClassName(uint32_t objectClass) {
  // The table ends at code 20, so 21, 22 and kDeletedClass get the empty text instead of a read
  // past the end.
  return objectClass < sizeof(kNames) / sizeof(kNames[0]) ? kNames[objectClass] : "";
}
