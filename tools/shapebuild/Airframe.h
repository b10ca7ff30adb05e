#pragma once
// The source lines of a whole aircraft shape from its main figures: the part nodes and their
// blocks, the control-surface, propeller and gear sequences (0 to 10), the gun and bomb mounts.

#include <string>
#include <vector>

namespace shapebuild {

struct AirframeFigures {
  std::string file;
  float spanFeet = 0, lengthFeet = 0;
  int engines = 1;
  std::string gear = "retract";  // fixed, retract or none
  int floats = 0;                // 0, 1 (one central float) or 2
  bool hull = false;             // a flying boat
  int guns = 2, bombs = 0;
  int colour = 235;
};

// The words after "airframe"; false with the reason on a bad word.
bool parseAirframe(const std::vector<std::string>& words, AirframeFigures* out, std::string* why);
std::vector<std::string> airframeLines(const AirframeFigures& figures);

}  // namespace shapebuild
