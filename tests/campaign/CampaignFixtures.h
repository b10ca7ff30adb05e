#pragma once
// Small landmark and aircraft files written the way the data tools lay them out.

#include <cstdint>
#include <string>
#include <vector>

namespace campaigntest {

struct LandmarkSpec {
  uint32_t id;
  uint8_t type;
  uint8_t side;
  float x, y;
  float altitudeFeet;
  std::string name;
};

// A landmark file: the header's count (by default the records'), the records,
// and `cutLast` bytes taken off the end.
std::string landmarkFile(const std::vector<LandmarkSpec>& landmarks, int32_t count = -1,
                         size_t cutLast = 0);

// An aircraft file of 47 records whose type t has role t % 4, range 100 + t
// and climb 2000 + t; `size` cuts it (0: whole).
std::string aircraftFile(size_t size = 0);

// The Fly Now tests' theatre: an aerodrome of each side, the Axis in the west
// and the Allies in the east, and between them a hostile cluster of one place
// of every landmark type, 40 to 80 miles from the Axis aerodromes, with
// places at most 20 miles apart linking them all.
std::string flyNowTheatreFile();
std::string flyNowPilotIni();

}  // namespace campaigntest
