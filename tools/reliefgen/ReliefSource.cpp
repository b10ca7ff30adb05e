#include "tools/reliefgen/ReliefSource.h"

#include <sstream>

#include "tools/common/SourceLines.h"

namespace reliefgen {

namespace {

// The most grids a theatre may have in either direction.
constexpr int kMaxGridsPerSide = 64;

bool readName(std::istringstream& words, std::string& name) {
  words >> std::ws;
  if (words.peek() != '"') return false;
  words.get();
  std::getline(words, name, '"');
  return !words.fail() && !name.empty();
}

bool readPoint(std::istringstream& words, LatLong& p) {
  return bool(words >> p.latitude >> p.longitude) && p.latitude > -90 && p.latitude < 90 &&
         p.longitude >= -180 && p.longitude <= 180;
}

bool parseLine(const std::string& key, std::istringstream& words, ReliefSource& out,
               std::string& why) {
  if (key == "corner") {
    if (readPoint(words, out.corner)) {
      out.haveCorner = true;
      return true;
    }
    why = "expected \"corner LATITUDE LONGITUDE\"";
  } else if (key == "grids") {
    if ((words >> out.gridsEast >> out.gridsNorth) && out.gridsEast > 0 && out.gridsNorth > 0 &&
        out.gridsEast <= kMaxGridsPerSide && out.gridsNorth <= kMaxGridsPerSide)
      return true;
    why = "expected \"grids EAST NORTH\", 1 to 64 each";
  } else if (key == "seed") {
    if (words >> out.seed) return true;
    why = "expected \"seed NUMBER\"";
  } else if (key == "coast") {
    if (words >> out.coastFile) return true;
    why = "expected \"coast FILE\"";
  } else if (key == "sea") {
    LatLong p;
    if (readPoint(words, p)) {
      out.seaPoints.push_back(p);
      return true;
    }
    why = "expected \"sea LATITUDE LONGITUDE\"";
  } else if (key == "rise") {
    if ((words >> out.riseHeight >> out.riseDistance) && out.riseHeight >= 0 &&
        out.riseDistance > 0)
      return true;
    why = "expected \"rise HEIGHT DISTANCE\"";
  } else if (key == "hills") {
    if ((words >> out.hillHeight >> out.hillWavelength) && out.hillHeight >= 0 &&
        out.hillWavelength >= 512)
      return true;
    why = "expected \"hills HEIGHT WAVELENGTH\", the wavelength 512 m or more";
  } else if (key == "range") {
    Ridge r;
    if (readName(words, r.name) && readPoint(words, r.from) && readPoint(words, r.to) &&
        (words >> r.height >> r.halfWidth) && r.halfWidth > 0) {
      out.ridges.push_back(r);
      return true;
    }
    why = "expected \"range \\\"NAME\\\" LAT LONG LAT LONG HEIGHT HALF-WIDTH\"";
  } else if (key == "peak") {
    Peak p;
    if (readName(words, p.name) && readPoint(words, p.at) && (words >> p.height >> p.radius) &&
        p.radius > 0) {
      out.peaks.push_back(p);
      return true;
    }
    why = "expected \"peak \\\"NAME\\\" LATITUDE LONGITUDE HEIGHT RADIUS\"";
  } else if (key == "town" || key == "airfield") {
    Place p;
    p.kind = key == "town" ? PlaceKind::Town : PlaceKind::Airfield;
    if (readName(words, p.name) && readPoint(words, p.at) && (words >> p.height) && p.height >= 1 &&
        p.height <= 4000) {
      out.places.push_back(p);
      return true;
    }
    why = "expected \"" + key + " \\\"NAME\\\" LATITUDE LONGITUDE HEIGHT\", 1 to 4000 m";
  } else if (key == "aerodromes") {
    for (std::string file; words >> file;) out.aerodromeFiles.push_back(file);
    if (!out.aerodromeFiles.empty()) return true;
    why = "expected \"aerodromes FILE...\"";
  } else if (key == "output") {
    std::string form;
    words >> form;
    if (form == "png" || form == "quadrants") {
      out.output = form == "png" ? OutputForm::Png : OutputForm::Quadrants;
      return true;
    }
    why = "expected \"output png\" or \"output quadrants\"";
  } else {
    why = "unknown key \"" + key + "\"";
  }
  return false;
}

}  // namespace

const char* placeKindName(PlaceKind kind) { return kind == PlaceKind::Town ? "town" : "airfield"; }

bool parseReliefSource(const std::string& text, ReliefSource& out, std::string& error) {
  out = ReliefSource();
  if (!tools::parseSourceLines(
          text, error, [&](const std::string& key, std::istringstream& words, std::string& why) {
            return parseLine(key, words, out, why);
          }))
    return false;
  if (!out.haveCorner || out.gridsEast == 0 || out.coastFile.empty() || out.seaPoints.empty()) {
    error = "a theatre needs its \"corner\", \"grids\", \"coast\" and at least one \"sea\" point";
    return false;
  }
  if (out.output == OutputForm::Quadrants && (out.gridsEast != 2 || out.gridsNorth != 2)) {
    error = "the quadrant output is for 2 x 2 grids";
    return false;
  }
  return true;
}

}  // namespace reliefgen
