#pragma once
// What the relief generator writes: the theatre's heights for the terrain
// builder, and its place table. Grid (i, j) of a theatre covers samples
// 128 i to 128 i + 128 east and 128 j to 128 j + 128 north.

#include <string>
#include <vector>

#include "tools/reliefgen/Relief.h"
#include "tools/reliefgen/TheatreRaster.h"

namespace reliefgen {

// The whole theatre as one greyscale PNG of 16 bits, (128 N + 1) x (128 M + 1)
// samples for N x M grids, the height in metres, the top row the north edge.
bool writeHeightPng(const TheatreRaster& raster, const std::string& path, std::string& error);

// The four grids of a 2 x 2 theatre as "<stem>_NE.bmp", "_NW", "_SE" and
// "_SW": 24-bit bitmaps of 128 x 128, the blue channel the height / 6.3
// rounded (1 or more on land), the first stored row the grid's south edge.
bool writeQuadrantBitmaps(const TheatreRaster& raster, const std::string& stem, std::string& error);

// The height the terrain gives a sample of a quadrant bitmap.
double quadrantHeight(double metres);

// One place a line: "NAME" KIND EAST NORTH HEIGHT, metres from the corner.
bool writePlaceTable(const std::vector<PlacedPlace>& places, const std::string& path,
                     std::string& error);

}  // namespace reliefgen
