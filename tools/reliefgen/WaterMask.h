#pragma once
// Which samples of a theatre are water: the shorelines are drawn as walls,
// the sea is filled from its given points up to them, and lakes are filled
// inside their closed shores. Shore samples themselves are land.

#include <string>
#include <vector>

#include "tools/reliefgen/CoastLines.h"
#include "tools/reliefgen/TheatreRaster.h"

namespace reliefgen {

// False with a message when a sea point lies outside the theatre or on a shore.
bool findWater(const std::vector<CoastLine>& lines, const std::vector<LatLong>& seaPoints,
               const Projection& projection, TheatreRaster& raster, std::string& error);

}  // namespace reliefgen
