#pragma once
// The aerodromes of a theatre's landmarks and the ground the relief gives
// them: a level runway along each one's heading from where its flights stand
// parked, and ahead of it a climb-out that no ground rises into. The relief
// takes them from the landmark sources themselves, so that the level ground
// always lies where the flights start.

#include <string>
#include <vector>

#include "tools/reliefgen/TheatreRaster.h"

namespace reliefgen {

struct Aerodrome {
  std::string name;
  double east = 0, north = 0;  // metres from the corner: where its flights park
  double headingDegrees = 0;   // clockwise from north, the way they take off
};

// The runway: from this far behind the landmark to this far ahead of it,
// along its heading, and this wide each side of its centre line.
inline constexpr double kRunwayBehind = 400.0;
inline constexpr double kRunwayAhead = 1600.0;
inline constexpr double kRunwayHalfWidth = 150.0;
// From the runway's far end the ground stays below a climb of 1 in 20 for
// this far ahead.
inline constexpr double kClimbOutGradient = 0.05;
inline constexpr double kClimbOutLength = 12000.0;

// The aerodromes (TYPE 0) of a landmark source, whose first row names its
// columns, TYPE, X, Y, HEADING and NAME among them. False with a message
// naming the line.
bool readAerodromes(const std::string& csv, std::vector<Aerodrome>& out, std::string& error);

struct LevelledAerodrome {
  Aerodrome aerodrome;
  double height = 0;  // the level of its runway, metres
};

// Levels each aerodrome's runway at the ground's height where its flights
// park (one level for runways whose level ground meets), eases it into the
// land about it and lowers the ground that rises into its climb-out, the
// samples that `keep` marks (the towns' level ground) left as they are. The
// same aerodrome given twice (theatres that share a terrain) is levelled
// once. False with a message when a runway runs into the water.
bool levelAerodromes(const std::vector<Aerodrome>& aerodromes, const std::vector<uint8_t>& keep,
                     TheatreRaster& raster, std::vector<LevelledAerodrome>& out,
                     std::string& error);

}  // namespace reliefgen
