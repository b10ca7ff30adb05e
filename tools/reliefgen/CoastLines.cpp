#include "tools/reliefgen/CoastLines.h"

#include <cstdlib>
#include <sstream>

namespace reliefgen {

namespace {

constexpr long kMaxPointsPerLine = 1000000;

}  // namespace

bool CoastLine::closed() const {
  return points.size() > 2 && points.front().latitude == points.back().latitude &&
         points.front().longitude == points.back().longitude;
}

bool parseCoastLines(const std::string& text, std::vector<CoastLine>& out, std::string& error) {
  out.clear();
  std::istringstream lines(text);
  int number = 0;
  long expected = 0;  // points still to come of the current line
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    std::string why, rest;
    if (first == "shore" || first == "lake") {
      long count = 0;
      if (expected > 0)
        why = "the line before has " + std::to_string(expected) + " points fewer than it says";
      else if (!(words >> count) || count < 2 || count > kMaxPointsPerLine)
        why = "expected \"" + first + " COUNT\", 2 or more points";
      else {
        out.push_back(CoastLine{first == "lake", {}});
        expected = count;
      }
    } else if (expected == 0) {
      why = "a point outside a line";
    } else {
      LatLong p;
      char* end = nullptr;
      p.latitude = std::strtod(first.c_str(), &end);
      if (*end != '\0' || !(words >> p.longitude) || p.latitude <= -90 || p.latitude >= 90 ||
          p.longitude < -180 || p.longitude > 180)
        why = "expected \"LATITUDE LONGITUDE\"";
      else {
        out.back().points.push_back(p);
        --expected;
      }
    }
    if (why.empty() && (words >> rest)) why = "unexpected \"" + rest + "\"";
    if (!why.empty()) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  if (expected > 0) {
    error = "the last line has " + std::to_string(expected) + " points fewer than it says";
    return false;
  }
  return true;
}

}  // namespace reliefgen
