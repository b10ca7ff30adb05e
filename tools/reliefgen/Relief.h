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

// Within this much of the water the land is sand or the lower hills, never
// green lowland or rock, so that every cell on a coast has a tile.
inline constexpr double kBeachReach = 800.0;

// The class the terrain builder gives a land height in whole metres: 's' for
// sand (below 50 m) and the lower hills (100 to 500 m), 'v' for the green
// lowland between, 'r' for rock above.
char landClassOf(double metres);

// A height near the water: the green lowland band (50 to 99 m) becomes 49 m
// and rock (above 500 m) 500 m, the classes that the tiles never set beside the sea.
double beachHeight(double h);

// Fills the land's heights of a raster whose water is found.
void raiseLand(const ReliefSource& source, const Projection& projection, TheatreRaster& raster);

// Levels the ground around each place: flat for the place's radius (more than
// 750 m for an airfield), then easing into the land around it over a band.
std::vector<PlacedPlace> levelPlaces(const ReliefSource& source, const Projection& projection,
                                     TheatreRaster& raster);

// 1 for each sample of the places' level ground.
std::vector<uint8_t> levelGroundOf(const std::vector<PlacedPlace>& places, TheatreRaster& raster);

// A message naming two places whose level ground overlaps, or nothing.
std::string overlappingPlaces(const std::vector<PlacedPlace>& places);

// Rounds every height to whole metres, the water to 0 and the land to 1 m or
// more, and keeps the classes that no tile shows together out of one cell.
void roundHeights(TheatreRaster& raster);

}  // namespace reliefgen
