#include "tools/reliefgen/Relief.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "tools/common/HashNoise.h"
#include "tools/reliefgen/PlaneShapes.h"

namespace reliefgen {

namespace {

constexpr double kShoreFade = 2000.0;      // metres inland over which hills and mountains grow
constexpr double kTownFlat = 600.0;        // radius of a town's level ground
constexpr double kAirfieldFlat = 900.0;    // radius of an airfield's: 1.8 km across
constexpr double kLevellingBand = 1200.0;  // metres over which it eases into the land around
constexpr double kMaxHeight = 32767.0;
constexpr double kGreenLow = 50.0, kGreenHigh = 100.0, kRockLow = 500.0;
constexpr double kLnThree = 1.0986122886681098;

// Metres from each land sample to the nearest water, by two sweeps of
// steps to the eight neighbours.
std::vector<double> distanceToWater(const TheatreRaster& r) {
  const double inf = std::numeric_limits<double>::max() / 4;
  std::vector<double> d(r.water.size());
  for (size_t k = 0; k < d.size(); ++k) d[k] = r.water[k] ? 0.0 : inf;
  const double straight = kSampleSpacing, diagonal = kSampleSpacing * std::sqrt(2.0);
  auto relax = [&](int i, int j, int di, int dj, double step) {
    if (r.inside(i + di, j + dj))
      d[r.index(i, j)] = std::min(d[r.index(i, j)], d[r.index(i + di, j + dj)] + step);
  };
  for (int j = 0; j < r.height; ++j)
    for (int i = 0; i < r.width; ++i) {
      relax(i, j, -1, 0, straight);
      relax(i, j, 0, -1, straight);
      relax(i, j, -1, -1, diagonal);
      relax(i, j, 1, -1, diagonal);
    }
  for (int j = r.height - 1; j >= 0; --j)
    for (int i = r.width - 1; i >= 0; --i) {
      relax(i, j, 1, 0, straight);
      relax(i, j, 0, 1, straight);
      relax(i, j, 1, 1, diagonal);
      relax(i, j, -1, 1, diagonal);
    }
  return d;
}

struct Feature {
  double ax, ay, bx, by;  // a ridge's crest, or a peak at (ax, ay) = (bx, by)
  double height, reach;
  bool ridge;
};

std::vector<Feature> projectFeatures(const ReliefSource& s, const Projection& p) {
  std::vector<Feature> out;
  for (const Ridge& r : s.ridges) {
    Feature f{0, 0, 0, 0, r.height, r.halfWidth, true};
    p.toMetres(r.from, &f.ax, &f.ay);
    p.toMetres(r.to, &f.bx, &f.by);
    out.push_back(f);
  }
  for (const Peak& k : s.peaks) {
    Feature f{0, 0, 0, 0, k.height, k.radius, false};
    p.toMetres(k.at, &f.ax, &f.ay);
    f.bx = f.ax;
    f.by = f.ay;
    out.push_back(f);
  }
  return out;
}

}  // namespace

char landClassOf(double metres) {
  if (metres >= kGreenLow && metres < kGreenHigh) return 'v';
  return metres > kRockLow ? 'r' : 's';
}

double beachHeight(double h) {
  if (h >= kGreenLow && h < kGreenHigh) return kGreenLow - 1;
  return std::min(h, kRockLow);
}

void raiseLand(const ReliefSource& source, const Projection& projection, TheatreRaster& raster) {
  const std::vector<double> shore = distanceToWater(raster);
  const std::vector<Feature> features = projectFeatures(source, projection);
  const uint32_t hillSeed = source.seed * 7919u;
  for (int j = 0; j < raster.height; ++j) {
    for (int i = 0; i < raster.width; ++i) {
      const size_t k = raster.index(i, j);
      if (raster.water[k]) continue;
      const double x = i * kSampleSpacing, y = j * kSampleSpacing;
      const double inland = std::min(1.0, shore[k] / kShoreFade);
      double h = 1.0 + source.riseHeight * (1.0 - std::exp(-shore[k] / source.riseDistance));
      h += source.hillHeight * inland *
           tools::fractalNoise(x, y, source.hillWavelength, 5, 0.5, hillSeed);
      // Ridges and peaks, their crests broken by noise of their own width.
      for (const Feature& f : features) {
        const double d = distanceToSegment(x, y, f.ax, f.ay, f.bx, f.by);
        double shape = 0;
        if (f.ridge)
          shape = std::exp(-kLnThree * (d / f.reach) * (d / f.reach));
        else if (d < f.reach)
          shape = std::pow(1.0 - d / f.reach, 1.6);
        if (shape <= 0) continue;
        const double roughness =
            0.7 + 0.6 * tools::fractalNoise(x, y, f.reach, 4, 0.55, hillSeed + 17u);
        h += f.height * shape * inland * (f.ridge ? roughness : 0.85 + 0.15 * roughness);
      }
      raster.heights[k] = h;
    }
  }
}

namespace {

double flatRadius(const Place& place) {
  return place.kind == PlaceKind::Airfield ? kAirfieldFlat : kTownFlat;
}

// The samples within `reach` of a placed place, with their distance from it.
template <typename Visit>
void forSamplesNear(const PlacedPlace& p, double reach, TheatreRaster& raster, Visit visit) {
  const int i0 = int(std::floor((p.east - reach) / kSampleSpacing));
  const int j0 = int(std::floor((p.north - reach) / kSampleSpacing));
  const int i1 = int(std::ceil((p.east + reach) / kSampleSpacing));
  const int j1 = int(std::ceil((p.north + reach) / kSampleSpacing));
  for (int j = std::max(0, j0); j <= std::min(raster.height - 1, j1); ++j)
    for (int i = std::max(0, i0); i <= std::min(raster.width - 1, i1); ++i)
      visit(raster.index(i, j),
            std::hypot(i * kSampleSpacing - p.east, j * kSampleSpacing - p.north));
}

}  // namespace

std::vector<PlacedPlace> levelPlaces(const ReliefSource& source, const Projection& projection,
                                     TheatreRaster& raster) {
  std::vector<PlacedPlace> out;
  for (const Place& place : source.places) {
    PlacedPlace placed{&place, 0, 0, place.height};
    projection.toMetres(place.at, &placed.east, &placed.north);
    // A place by the water is levelled at a height the coast's tiles can show.
    bool byTheWater = false;
    forSamplesNear(placed, flatRadius(place) + kBeachReach, raster, [&](size_t k, double d) {
      byTheWater |= raster.water[k] && d <= flatRadius(place) + kBeachReach;
    });
    if (byTheWater) placed.height = beachHeight(placed.height);
    out.push_back(placed);
  }
  // The bands first and the level ground after, so that no place's band
  // tilts another's level ground.
  for (const PlacedPlace& p : out) {
    const double flat = flatRadius(*p.place);
    forSamplesNear(p, flat + kLevellingBand, raster, [&](size_t k, double d) {
      if (d <= flat || raster.water[k] || d >= flat + kLevellingBand) return;
      const double t = smoothStep((d - flat) / kLevellingBand);
      raster.heights[k] = p.height + (raster.heights[k] - p.height) * t;
    });
  }
  for (const PlacedPlace& p : out) {
    forSamplesNear(p, flatRadius(*p.place), raster, [&](size_t k, double d) {
      if (d > flatRadius(*p.place)) return;
      raster.water[k] = 0;  // a harbour town keeps its quays above the sea
      raster.heights[k] = p.height;
    });
  }
  return out;
}

std::vector<uint8_t> levelGroundOf(const std::vector<PlacedPlace>& places, TheatreRaster& raster) {
  std::vector<uint8_t> level(raster.heights.size(), 0);
  for (const PlacedPlace& p : places)
    forSamplesNear(p, flatRadius(*p.place), raster, [&](size_t k, double d) {
      if (d <= flatRadius(*p.place)) level[k] = 1;
    });
  return level;
}

std::string overlappingPlaces(const std::vector<PlacedPlace>& places) {
  for (size_t a = 0; a < places.size(); ++a)
    for (size_t b = a + 1; b < places.size(); ++b)
      if (std::hypot(places[a].east - places[b].east, places[a].north - places[b].north) <=
          flatRadius(*places[a].place) + flatRadius(*places[b].place))
        return "the level ground of \"" + places[a].place->name + "\" and \"" +
               places[b].place->name + "\" overlap";
  return "";
}

void roundHeights(TheatreRaster& raster) {
  for (size_t k = 0; k < raster.heights.size(); ++k)
    raster.heights[k] =
        raster.water[k] ? 0.0 : std::clamp(std::round(raster.heights[k]), 1.0, kMaxHeight);
  // A leaf cell spans two samples each way, so classes within two samples
  // may meet in one cell: no green lowland or rock by the water, and no
  // green lowland by rock, which no tile shows together.
  const std::vector<double> shore = distanceToWater(raster);
  constexpr int kCellSamples = 2;
  std::vector<double> rounded = raster.heights;
  for (int j = 0; j < raster.height; ++j) {
    for (int i = 0; i < raster.width; ++i) {
      const size_t k = raster.index(i, j);
      if (raster.water[k]) continue;
      double& h = raster.heights[k];
      if (shore[k] <= kBeachReach) {
        h = beachHeight(h);
        continue;
      }
      if (h < kGreenLow || h >= kGreenHigh) continue;
      for (int dj = -kCellSamples; dj <= kCellSamples; ++dj)
        for (int di = -kCellSamples; di <= kCellSamples; ++di)
          if (raster.inside(i + di, j + dj) && rounded[raster.index(i + di, j + dj)] > kRockLow)
            h = kGreenHigh;
    }
  }
}

}  // namespace reliefgen
