#pragma once
// The file images of the pilot and squadron records, field by field.

#include "records/KVSquad.h"
#include "records/Pilot.h"

#include <cstdint>

namespace records {

// The first 120 bytes of a pilot; the network game's part is not in the file.
void encodePilotRecord(const KVShell::Pilot& pilot, uint8_t* out);
// Reads the 120 bytes over `pilot` and keeps its network part. The name is
// always terminated; an aircraft type outside 0 to 46 becomes 47 (none).
void decodePilotRecord(const uint8_t* in, KVShell::Pilot& pilot);

void encodeSquadRecord(const KVShell::KVSquad& squad, uint8_t* out);
// False, leaving `squad` untouched, when the member count is above 16.
bool decodeSquadRecord(const uint8_t* in, KVShell::KVSquad& squad);

// 0 to 46 stay, every other value means none (47).
uint32_t checkedAircraftType(uint32_t type);

}  // namespace records
