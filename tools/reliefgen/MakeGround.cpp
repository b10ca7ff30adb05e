#include "tools/reliefgen/MakeGround.h"

#include <cmath>

#include "tools/common/ReadFile.h"
#include "tools/reliefgen/Aerodromes.h"
#include "tools/reliefgen/CoastLines.h"
#include "tools/reliefgen/HeightFiles.h"
#include "tools/reliefgen/Relief.h"
#include "tools/reliefgen/WaterMask.h"

namespace reliefgen {

namespace {

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The aerodromes of the source's landmark files.
bool readAerodromeFiles(const ReliefSource& source, const std::string& folder,
                        std::vector<Aerodrome>& out, std::string& error) {
  for (const std::string& file : source.aerodromeFiles) {
    std::string text;
    const std::string path = folder + "/" + file;
    if (!tools::readFile(path, text)) {
      error = "cannot read " + path;
      return false;
    }
    if (!readAerodromes(text, out, error)) {
      error = path + ": " + error;
      return false;
    }
  }
  return true;
}

// A message naming the first place whose middle a runway or its climb-out
// moved off its level, or nothing.
std::string movedPlace(const std::vector<PlacedPlace>& places, const TheatreRaster& raster) {
  for (const PlacedPlace& p : places) {
    const int i = int(std::lround(p.east / kSampleSpacing));
    const int j = int(std::lround(p.north / kSampleSpacing));
    if (raster.inside(i, j) && std::fabs(raster.heights[raster.index(i, j)] - p.height) > 0.5)
      return "an aerodrome's runway or climb-out crosses the level ground of \"" + p.place->name +
             "\"";
  }
  return "";
}

}  // namespace

bool makeGround(const std::string& sourcePath, const std::string& heightsStem,
                const std::string& placesPath, std::string& error) {
  std::string text;
  ReliefSource source;
  if (!tools::readFile(sourcePath, text)) {
    error = "cannot read " + sourcePath;
    return false;
  }
  if (!parseReliefSource(text, source, error)) {
    error = sourcePath + ": " + error;
    return false;
  }
  const std::string coastPath = folderOf(sourcePath) + "/" + source.coastFile;
  std::vector<CoastLine> coasts;
  if (!tools::readFile(coastPath, text)) {
    error = "cannot read " + coastPath;
    return false;
  }
  if (!parseCoastLines(text, coasts, error)) {
    error = coastPath + ": " + error;
    return false;
  }
  const Projection projection{source.corner};
  TheatreRaster raster(source.gridsEast, source.gridsNorth);
  if (!findWater(coasts, source.seaPoints, projection, raster, error)) {
    error = sourcePath + ": " + error;
    return false;
  }
  raiseLand(source, projection, raster);
  std::vector<PlacedPlace> places = levelPlaces(source, projection, raster);
  error = overlappingPlaces(places);
  if (!error.empty()) {
    error = sourcePath + ": " + error;
    return false;
  }
  std::vector<Aerodrome> aerodromes;
  std::vector<LevelledAerodrome> levelled;
  if (!readAerodromeFiles(source, folderOf(sourcePath), aerodromes, error) ||
      !levelAerodromes(aerodromes, levelGroundOf(places, raster), raster, levelled, error)) {
    error = sourcePath + ": " + error;
    return false;
  }
  error = movedPlace(places, raster);
  if (!error.empty()) {
    error = sourcePath + ": " + error;
    return false;
  }
  roundHeights(raster);
  if (source.output == OutputForm::Quadrants) {
    for (PlacedPlace& p : places) p.height = quadrantHeight(p.height);
    if (!writeQuadrantBitmaps(raster, heightsStem, error)) return false;
  } else if (!writeHeightPng(raster, heightsStem + ".png", error)) {
    return false;
  }
  return writePlaceTable(places, placesPath, error);
}

}  // namespace reliefgen
