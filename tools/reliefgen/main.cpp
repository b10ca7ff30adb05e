// reliefgen: a theatre's ground heights, from its shorelines and a text
// source of its relief, for the terrain builder; and its place table.

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/common/ReadFile.h"
#include "tools/reliefgen/CoastLines.h"
#include "tools/reliefgen/HeightFiles.h"
#include "tools/reliefgen/Relief.h"
#include "tools/reliefgen/WaterMask.h"

namespace {

void printHelp() {
  std::puts(
      "usage: reliefgen SOURCE HEIGHTS PLACES\n"
      "\n"
      "Makes the ground of the theatre that SOURCE describes, every 256 m from its\n"
      "south-west corner: water inside its shorelines (the file its \"coast\" line\n"
      "names, beside SOURCE) filled from its \"sea\" points, land rising from the\n"
      "shore with noise hills, ridges and peaks, and its towns and airfields\n"
      "levelled. Writes the heights of grid (I, J) to HEIGHTS_I_J.png (16-bit\n"
      "greyscale, metres, north at the top), or with \"output quadrants\" the four\n"
      "grids to HEIGHTS_NE.bmp, _NW, _SE and _SW (24-bit, blue = metres / 6.3),\n"
      "and the place table to PLACES: \"NAME\" KIND EAST NORTH HEIGHT, in metres.\n"
      "The output is the same on every run.\n"
      "Exit status: 0 done, 1 a fault in the input or the output, 2 bad usage.");
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    printHelp();
    return 0;
  }
  if (argc != 4 || std::string_view(argv[1]).starts_with("-")) {
    printHelp();
    return 2;
  }
  using namespace reliefgen;
  std::string text, error;
  ReliefSource source;
  if (!tools::readFile(argv[1], text)) {
    std::fprintf(stderr, "reliefgen: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!parseReliefSource(text, source, error)) {
    std::fprintf(stderr, "reliefgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string coastPath = folderOf(argv[1]) + "/" + source.coastFile;
  std::vector<CoastLine> coasts;
  if (!tools::readFile(coastPath, text)) {
    std::fprintf(stderr, "reliefgen: cannot read %s\n", coastPath.c_str());
    return 1;
  }
  if (!parseCoastLines(text, coasts, error)) {
    std::fprintf(stderr, "reliefgen: %s: %s\n", coastPath.c_str(), error.c_str());
    return 1;
  }
  const Projection projection{source.corner};
  TheatreRaster raster(source.gridsEast, source.gridsNorth);
  if (!findWater(coasts, source.seaPoints, projection, raster, error)) {
    std::fprintf(stderr, "reliefgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  raiseLand(source, projection, raster);
  std::vector<PlacedPlace> places = levelPlaces(source, projection, raster);
  error = overlappingPlaces(places);
  if (!error.empty()) {
    std::fprintf(stderr, "reliefgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  roundHeights(raster);
  bool written = false;
  if (source.output == OutputForm::Quadrants) {
    for (PlacedPlace& p : places) p.height = quadrantHeight(p.height);
    written = writeQuadrantBitmaps(raster, argv[2], error);
  } else {
    written = writeGridPngs(raster, argv[2], error);
  }
  if (!written || !writePlaceTable(places, argv[3], error)) {
    std::fprintf(stderr, "reliefgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
