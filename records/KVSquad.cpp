#include "records/KVSquad.h"

#include "records/Pilot.h"

#include <cstring>

namespace KVShell {

KVSquad::KVSquad() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  id = -1;
  code = 191;
  side = kNoSide;
  squadronType = 6;
  status = SquadronReserve;
  homeLandmark = -1;
  setName("Chocolate Mousse");
  aircraftType = kNoAircraftType;
}

KVSquad::KVSquad(const KVSquad* source) : KVSquad() {
  if (!source) return;
  id = source->id;
  code = source->code;
  side = source->side;
  squadronType = source->squadronType;
  status = source->status;
  homeLandmark = source->homeLandmark;
  std::memcpy(name, source->name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  aircraftType = source->aircraftType;
  memberCount = source->validMemberCount();
  for (uint32_t i = 0; i < memberCount; ++i) members[i] = source->members[i];
}

void KVSquad::setName(const char* text) {
  std::memset(name, 0, sizeof(name));
  if (text) std::strncpy(name, text, sizeof(name) - 1);
}

}  // namespace KVShell
