#include "tools/reliefgen/MakeGround.h"

#include "tools/common/ReadFile.h"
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
