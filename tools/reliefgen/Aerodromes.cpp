#include "tools/reliefgen/Aerodromes.h"

#include <cmath>
#include <sstream>

#include "tools/common/CsvCells.h"
#include "tools/reliefgen/PlaneShapes.h"
#include "tools/reliefgen/Relief.h"

namespace reliefgen {

namespace {

constexpr int kAerodromeType = 0;
// The level ground reaches this far from the runway's centre line: every
// sample of the terrain's 2 x 2 cells that the runway touches lies within it,
// so the ground the simulation and the renderer see is level all over it.
constexpr double kLevelReach = 900.0;
constexpr double kLevellingBand = 1200.0;  // metres over which it eases into the land around
// No water may lie within the cells under the runway.
constexpr double kDryReach = kRunwayHalfWidth + 1.5 * kSampleSpacing;
// The climb-out widens from this half width at the runway's end, and the
// ground beside it rises 1 in 4 from its edges.
constexpr double kClimbOutHalfWidth = 500.0;
constexpr double kClimbOutSpread = 0.2;
constexpr double kClimbOutSideRise = 0.25;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// A runway's ends and its heading as a unit vector east and north.
struct Runway {
  double ax, ay, bx, by;  // the end behind the landmark and the far end
  double dx, dy;
};

Runway runwayOf(const Aerodrome& a) {
  const double h = a.headingDegrees * kDegreesToRadians;
  const double dx = std::sin(h), dy = std::cos(h);
  return {a.east - kRunwayBehind * dx,
          a.north - kRunwayBehind * dy,
          a.east + kRunwayAhead * dx,
          a.north + kRunwayAhead * dy,
          dx,
          dy};
}

double distanceToRunway(const Runway& r, double x, double y) {
  return distanceToSegment(x, y, r.ax, r.ay, r.bx, r.by);
}

// The least distance between two runways' centre lines, within a few metres.
double distanceBetween(const Runway& a, const Runway& b) {
  constexpr double kStep = 25.0;
  const double length = kRunwayBehind + kRunwayAhead;
  double least = distanceToRunway(b, a.bx, a.by);
  for (double s = 0; s < length; s += kStep)
    least = std::min(least, distanceToRunway(b, a.ax + s * a.dx, a.ay + s * a.dy));
  return least;
}

// Calls visit(index, x, y) for every sample of the raster.
template <typename Visit>
void forEverySample(TheatreRaster& raster, Visit visit) {
  for (int j = 0; j < raster.height; ++j)
    for (int i = 0; i < raster.width; ++i)
      visit(raster.index(i, j), i * kSampleSpacing, j * kSampleSpacing);
}

bool waterWithin(TheatreRaster& raster, const Runway& r, double reach) {
  bool found = false;
  forEverySample(raster, [&](size_t k, double x, double y) {
    found |= raster.water[k] && distanceToRunway(r, x, y) <= reach;
  });
  return found;
}

// The height of the land between the four samples about a point.
double heightAt(const TheatreRaster& raster, double east, double north) {
  const double u = std::clamp(east / kSampleSpacing, 0.0, double(raster.width - 1));
  const double v = std::clamp(north / kSampleSpacing, 0.0, double(raster.height - 1));
  const int i = std::min(int(u), raster.width - 2), j = std::min(int(v), raster.height - 2);
  const double fu = u - i, fv = v - j;
  auto h = [&](int di, int dj) { return raster.heights[raster.index(i + di, j + dj)]; };
  return (h(0, 0) * (1 - fu) + h(1, 0) * fu) * (1 - fv) + (h(0, 1) * (1 - fu) + h(1, 1) * fu) * fv;
}

bool sameAerodrome(const Aerodrome& a, const Aerodrome& b) {
  return a.name == b.name && std::hypot(a.east - b.east, a.north - b.north) < 1.0 &&
         a.headingDegrees == b.headingDegrees;
}

// Lowers the land that rises into the climb-out ahead of the runway.
void clearClimbOut(const Runway& r, double level, const std::vector<uint8_t>& keep,
                   TheatreRaster& raster) {
  forEverySample(raster, [&](size_t k, double x, double y) {
    if (raster.water[k] || keep[k]) return;
    const double ahead = (x - r.bx) * r.dx + (y - r.by) * r.dy;
    if (ahead < 0 || ahead > kClimbOutLength) return;
    const double across = std::fabs((x - r.bx) * r.dy - (y - r.by) * r.dx);
    const double beside = std::max(0.0, across - (kClimbOutHalfWidth + kClimbOutSpread * ahead));
    const double highest = level + kClimbOutGradient * ahead + kClimbOutSideRise * beside;
    raster.heights[k] = std::min(raster.heights[k], highest);
  });
}

}  // namespace

bool readAerodromes(const std::string& csv, std::vector<Aerodrome>& out, std::string& error) {
  std::istringstream lines(csv);
  int type = -1, x = -1, y = -1, heading = -1, name = -1;
  bool header = true;
  int number_ = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tools::csvCells(line);
    if (header) {
      for (int c = 0; c < int(cells.size()); ++c) {
        const std::string& n = cells[size_t(c)];
        if (n == "TYPE") type = c;
        if (n == "X") x = c;
        if (n == "Y") y = c;
        if (n == "HEADING") heading = c;
        if (n == "NAME") name = c;
      }
      if (type < 0 || x < 0 || y < 0 || heading < 0 || name < 0) {
        error = "line " + std::to_string(number_) + ": no TYPE, X, Y, HEADING or NAME column";
        return false;
      }
      header = false;
      continue;
    }
    double kind = 0;
    Aerodrome a;
    const size_t last = size_t(std::max({type, x, y, heading, name}));
    if (cells.size() <= last || !tools::csvNumber(cells[size_t(type)], &kind) ||
        !tools::csvNumber(cells[size_t(x)], &a.east) ||
        !tools::csvNumber(cells[size_t(y)], &a.north) ||
        !tools::csvNumber(cells[size_t(heading)], &a.headingDegrees)) {
      error = "line " + std::to_string(number_) + ": TYPE, X, Y or HEADING is not a number";
      return false;
    }
    if (kind != kAerodromeType) continue;
    a.name = cells[size_t(name)];
    out.push_back(a);
  }
  return true;
}

bool levelAerodromes(const std::vector<Aerodrome>& aerodromes, const std::vector<uint8_t>& keep,
                     TheatreRaster& raster, std::vector<LevelledAerodrome>& out,
                     std::string& error) {
  out.clear();
  std::vector<Runway> runways;
  for (const Aerodrome& a : aerodromes) {
    bool again = false;
    for (const LevelledAerodrome& l : out) again |= sameAerodrome(l.aerodrome, a);
    if (again) continue;
    const Runway r = runwayOf(a);
    if (waterWithin(raster, r, kDryReach)) {
      error = "the runway of \"" + a.name + "\" runs into the water";
      return false;
    }
    double level = std::max(1.0, std::round(heightAt(raster, a.east, a.north)));
    if (waterWithin(raster, r, kLevelReach + kBeachReach)) level = beachHeight(level);
    // Runways whose level ground meets share one level.
    for (size_t k = 0; k < runways.size(); ++k)
      if (distanceBetween(r, runways[k]) < 2 * kLevelReach) {
        level = out[k].height;
        break;
      }
    out.push_back({a, level});
    runways.push_back(r);
  }
  // The climb-outs first, then the bands and the level ground after, so that
  // no band tilts another runway.
  for (size_t k = 0; k < out.size(); ++k) clearClimbOut(runways[k], out[k].height, keep, raster);
  for (size_t k = 0; k < out.size(); ++k)
    forEverySample(raster, [&](size_t s, double x, double y) {
      const double d = distanceToRunway(runways[k], x, y);
      if (d <= kLevelReach || d >= kLevelReach + kLevellingBand || raster.water[s] || keep[s])
        return;
      const double t = smoothStep((d - kLevelReach) / kLevellingBand);
      raster.heights[s] = out[k].height + (raster.heights[s] - out[k].height) * t;
    });
  for (size_t k = 0; k < out.size(); ++k)
    forEverySample(raster, [&](size_t s, double x, double y) {
      if (!raster.water[s] && distanceToRunway(runways[k], x, y) <= kLevelReach)
        raster.heights[s] = out[k].height;
    });
  return true;
}

}  // namespace reliefgen
