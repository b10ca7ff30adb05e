#pragma once
// What the records need of subsystems built on top of them: the simulation's
// random draws and theatre projection, the local player's pilot, the network
// game's player limit and the data root folder. Those subsystems install
// their functions at start-up; until then the defaults below stand in.

#include "Core/code/Point.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace KVShell {
struct Pilot;
}

namespace records {

struct RecordLinks {
  // A uniform integer from lower to upper, both included (SimRandom::getInt).
  // Default: the same draw from the game object's generator.
  int (*randomInt)(int lower, int upper) = nullptr;
  // x and y in metres of a latitude and longitude in degrees for a theatre
  // (latLongToWorld); z is left 0. Default: none, so x = y = 0.
  Point3F (*latLongToWorld)(uint32_t theatre, float latitude, float longitude) = nullptr;
  // The local player's pilot. Default: the game object's (GameGlobals::getLocalPilot).
  const KVShell::Pilot* (*localPilot)() = nullptr;
  // The player limit of the network game's ground rules. Default: 0.
  uint32_t (*playerLimit)() = nullptr;
  // The hard-disk data root folder, ending with a separator.
  // Default: ResourceStream::getHDPath (".\").
  std::string (*dataRoot)() = nullptr;
};

// Installs the links given; a null member leaves that link as it was, so
// each subsystem installs only its own.
void setRecordLinks(const RecordLinks& links);
// Every link back to its default (for tests).
void resetRecordLinks();

int randomInt(int lower, int upper);
Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude);
const KVShell::Pilot* localPilot();
uint32_t playerLimit();
std::string dataRoot();

}  // namespace records
