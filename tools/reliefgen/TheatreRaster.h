#pragma once
// The samples of a whole theatre, laid from (0, 0) at its south-west corner
// every 256 m, and the projection from latitude and longitude onto them:
// metres north of the corner, and metres east times the cosine of the latitude.

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/reliefgen/ReliefSource.h"

namespace reliefgen {

inline constexpr int kCellsPerGrid = 128;
inline constexpr double kSampleSpacing = 256.0;       // metres
inline constexpr double kMetresPerDegree = 111195.0;  // of latitude
inline constexpr double kQuadrantHeightStep = 6.3;    // metres per unit of a quadrant bitmap's blue

struct Projection {
  LatLong corner;

  void toMetres(LatLong p, double* east, double* north) const {
    *north = (p.latitude - corner.latitude) * kMetresPerDegree;
    *east = std::cos(p.latitude * kRadiansPerDegree) * (p.longitude - corner.longitude) *
            kMetresPerDegree;
  }
  LatLong toLatLong(double east, double north) const {
    const double latitude = corner.latitude + north / kMetresPerDegree;
    return {latitude,
            corner.longitude + east / (kMetresPerDegree * std::cos(latitude * kRadiansPerDegree))};
  }

  static constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
};

struct TheatreRaster {
  int width = 0;                // samples east: 128 per grid and one more
  int height = 0;               // samples north
  std::vector<uint8_t> water;   // 1 for sea and lakes
  std::vector<double> heights;  // metres, 0 on the water

  TheatreRaster(int gridsEast, int gridsNorth)
      : width(gridsEast * kCellsPerGrid + 1),
        height(gridsNorth * kCellsPerGrid + 1),
        water(size_t(width) * size_t(height), 0),
        heights(size_t(width) * size_t(height), 0.0) {}

  size_t index(int i, int j) const { return size_t(j) * size_t(width) + size_t(i); }
  bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < height; }
};

}  // namespace reliefgen
