#pragma once
// The relief generator's text source for one theatre, one setting a line
// ('#' starts a comment; names are in double quotes):
//
//   corner 36.30 9.70              the south-west corner, latitude and longitude
//   grids 5 4                      grids east and north, each 128 cells of 256 m
//   seed 2                         the noise's seed
//   coast coasts/tunis.txt         the shorelines, beside the source
//   sea 37.10 10.40                a point of open sea; the sea is filled from these
//   rise 40 4000                   land rises to this many metres over this distance from the shore
//   hills 120 8000                 noise on the land: its height and its widest wavelength, metres
//   range "Dorsale" 36.3 9.9 36.45 10.2 1400 9000
//                                  a ridge from one point to another, its height and half width
//   peak "Etna" 37.75 14.99 3300 22000   a mountain, its height and the radius of its foot
//   town "Tunis" 36.80 10.18 10    a town, levelled at this height
//   airfield "El Aouina" 36.85 10.23 5   an airfield, level over more than 1.5 km
//   aerodromes ../landmarks/theatre2.csv
//                                  landmark sources, beside the source: each aerodrome in
//                                  them gets a level runway and a clear climb-out
//   output png                     16-bit PNG heights per grid, or "quadrants": four
//                                  24-bit bitmaps, the blue channel the height / 6.3

#include <string>
#include <vector>

namespace reliefgen {

struct LatLong {
  double latitude = 0;
  double longitude = 0;
};

struct Ridge {
  std::string name;
  LatLong from, to;
  double height = 0;     // metres at the crest
  double halfWidth = 0;  // metres from the crest to where it has fallen to a third
};

struct Peak {
  std::string name;
  LatLong at;
  double height = 0;
  double radius = 0;  // metres to its foot
};

enum class PlaceKind { Town, Airfield };

struct Place {
  std::string name;
  PlaceKind kind = PlaceKind::Town;
  LatLong at;
  double height = 0;  // metres, the level the ground is made to
};

enum class OutputForm { Png, Quadrants };

struct ReliefSource {
  LatLong corner;
  bool haveCorner = false;
  int gridsEast = 0;
  int gridsNorth = 0;
  unsigned seed = 1;
  std::string coastFile;  // as written, relative to the source's folder
  std::vector<LatLong> seaPoints;
  double riseHeight = 0, riseDistance = 1;
  double hillHeight = 0, hillWavelength = 1;
  std::vector<Ridge> ridges;
  std::vector<Peak> peaks;
  std::vector<Place> places;
  std::vector<std::string> aerodromeFiles;  // as written, relative to the source's folder
  OutputForm output = OutputForm::Png;
};

// False with a message naming the line.
bool parseReliefSource(const std::string& text, ReliefSource& out, std::string& error);

const char* placeKindName(PlaceKind kind);

}  // namespace reliefgen
