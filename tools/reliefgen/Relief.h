#pragma once
// The heights of a theatre's land: a coastal rise, noise hills that grow
// inland, the source's ridges and peaks, and the towns and airfields levelled.
// The sea and the lakes stay at 0; the land is 1 m or more.

#include <string>
#include <vector>

#include "tools/reliefgen/TheatreRaster.h"

namespace reliefgen {

struct PlacedPlace {
  const Place* place = nullptr;
  double east = 0, north = 0;  // metres from the corner
  double height = 0;           // the level its ground was given
};

// Fills the land's heights of a raster whose water is found.
void raiseLand(const ReliefSource& source, const Projection& projection, TheatreRaster& raster);

// Levels the ground around each place: flat for the place's radius (more than
// 750 m for an airfield), then easing into the land around it over a band.
std::vector<PlacedPlace> levelPlaces(const ReliefSource& source, const Projection& projection,
                                     TheatreRaster& raster);

// A message naming two places whose level ground overlaps, or nothing.
std::string overlappingPlaces(const std::vector<PlacedPlace>& places);

// Rounds every height to whole metres, the water to 0 and the land to 1 m or more.
void roundHeights(TheatreRaster& raster);

}  // namespace reliefgen
