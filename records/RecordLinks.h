#pragma once
// What the records need of subsystems built on top of them: the game's
// random draws, transfer block and texts, the simulation's theatre
// projection, the local player's pilot, the network game's player limit and
// the data root folder. Those subsystems install their functions at
// start-up; until then the defaults below stand in.

#include "Core/code/Point.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace KVShell {
struct Pilot;
}
struct TransData;

namespace records {

struct RecordLinks {
  // A uniform integer from lower to upper, both included (SimRandom::getInt).
  // Default: none, so always lower (the program installs the game object's draw).
  int (*randomInt)(int lower, int upper) = nullptr;
  // x and y in metres of a latitude and longitude in degrees for a theatre
  // (latLongToWorld); z is left 0. Default: none, so x = y = 0.
  Point3F (*latLongToWorld)(uint32_t theatre, float latitude, float longitude) = nullptr;
  // The local player's pilot. Default: none (the program installs the game
  // object's, GameGlobals::getLocalPilot).
  const KVShell::Pilot* (*localPilot)() = nullptr;
  // The transfer block of the running game (TransData::current). Default: a
  // block of the records' own (the program installs the game object's).
  TransData* (*transData)() = nullptr;
  // Copies the game's text of a number into buffer, terminated, and returns
  // the characters copied (loadSimString). Default: none, an empty text.
  int (*simString)(uint32_t number, char* buffer, int size) = nullptr;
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
TransData* transData();
int simString(uint32_t number, char* buffer, int size);
uint32_t playerLimit();
std::string dataRoot();

}  // namespace records
