#pragma once
// Where each theatre lies on the globe: the south-west corner of its map and
// its extent. The terrain lays its grids from (0, 0) at that corner, and the
// world places everything given by latitude and longitude (airfields, the sun
// and the moon) in the same metres, so both read this one table.

#include <cmath>
#include <cstdint>

namespace theatre {

struct Corner {
  double latitude;   // degrees north of the south-west corner
  double longitude;  // degrees east
  float widthKm;     // extent east
  float heightKm;    // extent north
};

// Metres per degree of latitude (a sphere of 6,371 km); a degree of longitude
// is this times the cosine of the latitude.
inline constexpr double kMetresPerDegree = 111195.0;

inline constexpr Corner kCorners[] = {
    {34.50, 13.00, 40.0f, 40.0f},    // 0: the training island, open sea south of Malta
    {35.75, 12.30, 300.0f, 290.0f},  // 1: Sicily with Malta and Gozo
    {36.30, 9.70, 160.0f, 120.0f},   // 2: Tunis, the Gulf of Tunis and Cap Bon
    {34.50, 13.00, 40.0f, 40.0f},    // 3: the training island
    {34.50, 13.00, 40.0f, 40.0f},    // 4: the training island
    {0.0, 0.0, 0.0f, 0.0f},          // 5: no map
};
inline constexpr uint32_t kTheatreCount = sizeof(kCorners) / sizeof(kCorners[0]);

// The corner of a theatre; an unknown theatre has the empty corner of the last row.
inline const Corner& cornerOf(uint32_t theatre) {
  return kCorners[theatre < kTheatreCount ? theatre : kTheatreCount - 1];
}

// East and north in metres from the theatre's south-west corner.
inline void latLongToMetres(uint32_t theatre, double latitude, double longitude, double* east,
                            double* north) {
  const Corner& corner = cornerOf(theatre);
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  *north = (latitude - corner.latitude) * kMetresPerDegree;
  *east =
      std::cos(latitude * kRadiansPerDegree) * (longitude - corner.longitude) * kMetresPerDegree;
}

}  // namespace theatre
