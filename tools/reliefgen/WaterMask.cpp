#include "tools/reliefgen/WaterMask.h"

#include <algorithm>
#include <cmath>

namespace reliefgen {

namespace {

struct SamplePoint {
  double i, j;  // fractional sample coordinates
};

SamplePoint toSample(const Projection& projection, LatLong p) {
  double east = 0, north = 0;
  projection.toMetres(p, &east, &north);
  return {east / kSampleSpacing, north / kSampleSpacing};
}

// A wall of 8-connected samples, which a fill that moves in four directions
// cannot cross.
void drawWall(SamplePoint a, SamplePoint b, const TheatreRaster& raster,
              std::vector<uint8_t>& wall) {
  const int steps = int(std::ceil(std::max(std::fabs(b.i - a.i), std::fabs(b.j - a.j)))) + 1;
  int lastI = 0, lastJ = 0;
  for (int s = 0; s <= steps; ++s) {
    const double t = double(s) / steps;
    const int i = int(std::lround(a.i + (b.i - a.i) * t));
    const int j = int(std::lround(a.j + (b.j - a.j) * t));
    // Two samples that touch only at a corner get one of the shared sides too.
    if (s > 0 && i != lastI && j != lastJ && raster.inside(i, lastJ))
      wall[raster.index(i, lastJ)] = 1;
    if (raster.inside(i, j)) wall[raster.index(i, j)] = 1;
    lastI = i;
    lastJ = j;
  }
}

void fillFrom(int i0, int j0, const std::vector<uint8_t>& wall, TheatreRaster& raster) {
  std::vector<std::pair<int, int>> stack{{i0, j0}};
  while (!stack.empty()) {
    const auto [i, j] = stack.back();
    stack.pop_back();
    if (!raster.inside(i, j)) continue;
    const size_t k = raster.index(i, j);
    if (wall[k] || raster.water[k]) continue;
    raster.water[k] = 1;
    stack.push_back({i + 1, j});
    stack.push_back({i - 1, j});
    stack.push_back({i, j + 1});
    stack.push_back({i, j - 1});
  }
}

// Samples inside a closed shore, row by row between pairs of crossings.
void fillInside(const std::vector<SamplePoint>& ring, const std::vector<uint8_t>& wall,
                TheatreRaster& raster) {
  for (int j = 0; j < raster.height; ++j) {
    std::vector<double> crossings;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
      const SamplePoint a = ring[k], b = ring[k + 1];
      if ((a.j <= j) != (b.j <= j))
        crossings.push_back(a.i + (j - a.j) / (b.j - a.j) * (b.i - a.i));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t c = 0; c + 1 < crossings.size(); c += 2) {
      const int from = std::max(0, int(std::ceil(crossings[c])));
      const int to = std::min(raster.width - 1, int(std::floor(crossings[c + 1])));
      for (int i = from; i <= to; ++i)
        if (!wall[raster.index(i, j)]) raster.water[raster.index(i, j)] = 1;
    }
  }
}

}  // namespace

bool findWater(const std::vector<CoastLine>& lines, const std::vector<LatLong>& seaPoints,
               const Projection& projection, TheatreRaster& raster, std::string& error) {
  std::vector<uint8_t> wall(raster.water.size(), 0);
  for (const CoastLine& line : lines)
    for (size_t k = 0; k + 1 < line.points.size(); ++k)
      drawWall(toSample(projection, line.points[k]), toSample(projection, line.points[k + 1]),
               raster, wall);
  for (const LatLong& p : seaPoints) {
    const SamplePoint s = toSample(projection, p);
    const int i = int(std::lround(s.i)), j = int(std::lround(s.j));
    if (!raster.inside(i, j) || wall[raster.index(i, j)]) {
      error = "the sea point " + std::to_string(p.latitude) + " " + std::to_string(p.longitude) +
              " lies outside the theatre or on a shore";
      return false;
    }
    fillFrom(i, j, wall, raster);
  }
  for (const CoastLine& line : lines) {
    if (!line.lake || !line.closed()) continue;
    std::vector<SamplePoint> ring;
    for (const LatLong& p : line.points) ring.push_back(toSample(projection, p));
    fillInside(ring, wall, raster);
  }
  return true;
}

}  // namespace reliefgen
