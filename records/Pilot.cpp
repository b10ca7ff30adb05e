#include "records/Pilot.h"

#include <cstring>

namespace KVShell {

Pilot::Pilot() : Pilot(PlainPilot, nullptr) {}

Pilot::Pilot(const char* name) : Pilot(PlainPilot, name) {}

Pilot::Pilot(PilotKind recordKind, const char* recordName) {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  setName("Default Name");
  if (recordName) setName(recordName);
  kind = recordKind;
  aircraftType = kNoAircraftType;
  side = kNoSide;
  side2 = kNoSide;
}

Pilot::Pilot(const Pilot& other) {
  std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
  listIndex = 0;
}

void Pilot::setName(const char* text) {
  std::memset(name, 0, sizeof(name));
  if (!text) return;
  std::strncpy(name, text, sizeof(name) - 1);
}

}  // namespace KVShell
