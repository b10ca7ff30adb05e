// The theatres' ground as the build makes it: the sources agree with the
// corners the world uses, the place tables with the projection, and the
// height files with the place tables and the sea.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terrain/TheatreCorners.h"
#include "terrain/database/TerrainDatabase.h"
#include "tests/support/TempFolder.h"
#include "tools/common/ReadFile.h"
#include "tools/reliefgen/MakeGround.h"
#include "tools/reliefgen/Relief.h"
#include "tools/reliefgen/TheatreRaster.h"
#include "tools/terrainbuild/HeightPng.h"

namespace {

using reliefgen::kCellsPerGrid;

struct Theatre {
  const char* name;
  uint32_t index;                       // in the world's table of corners
  std::vector<reliefgen::LatLong> sea;  // points well out at sea
};

const Theatre kTheatres[] = {
    {"kauaui", 0, {{34.55, 13.05}, {34.70, 13.60}, {35.00, 13.20}}},
    {"sicily", 1, {{38.30, 13.50}, {37.00, 12.60}, {37.00, 15.60}, {36.20, 14.60}}},
    {"tunis", 2, {{37.10, 10.40}, {36.35, 10.90}, {37.40, 11.30}}},
};

reliefgen::ReliefSource sourceOf(const Theatre& t) {
  std::string text, error;
  EXPECT_TRUE(
      tools::readFile(std::string(ULMARA_SOURCE_DIR) + "/data/terrain/" + t.name + ".txt", text));
  reliefgen::ReliefSource source;
  EXPECT_TRUE(reliefgen::parseReliefSource(text, source, error)) << error;
  return source;
}

struct PlaceLine {
  std::string name, kind;
  double east = 0, north = 0, height = 0;
};

std::vector<PlaceLine> placeTable(const Theatre& t) {
  std::ifstream in(std::string(ULMARA_GAME_DIR) + "/data/" + t.name + "_places.txt");
  std::vector<PlaceLine> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t close = line.find('"', 1);
    PlaceLine p;
    p.name = line.substr(1, close - 1);
    std::istringstream rest(line.substr(close + 1));
    rest >> p.kind >> p.east >> p.north >> p.height;
    out.push_back(p);
  }
  return out;
}

// The height the build's files give the sample nearest a point, in metres.
double fileHeight(const Theatre& t, const reliefgen::ReliefSource& s, double east, double north) {
  const int i = int(std::lround(east / reliefgen::kSampleSpacing));
  const int j = int(std::lround(north / reliefgen::kSampleSpacing));
  const int gi = std::min(i / kCellsPerGrid, s.gridsEast - 1);
  const int gj = std::min(j / kCellsPerGrid, s.gridsNorth - 1);
  const std::string stem = std::string(ULMARA_HEIGHTS_DIR) + "/" + t.name;
  if (s.output == reliefgen::OutputForm::Quadrants) {
    const char* names[2][2] = {{"SW", "SE"}, {"NW", "NE"}};
    std::string bmp;
    EXPECT_TRUE(tools::readFile(stem + "_" + names[gj][gi] + ".bmp", bmp));
    const int column = std::min(i - gi * kCellsPerGrid, kCellsPerGrid - 1);
    const int row = std::min(j - gj * kCellsPerGrid, kCellsPerGrid - 1);
    return std::trunc(uint8_t(bmp.at(54 + size_t(row * kCellsPerGrid + column) * 3)) *
                      reliefgen::kQuadrantHeightStep);
  }
  HeightImage image;
  std::string error;
  EXPECT_TRUE(readHeightPng(stem + ".png", image, error)) << error;
  return image.samples.at(size_t(image.height - 1 - j) * size_t(image.width) + size_t(i));
}

TEST(TheatreGround, SourcesLieAtTheWorldsCornersAndCoverItsExtent) {
  for (const Theatre& t : kTheatres) {
    SCOPED_TRACE(t.name);
    const reliefgen::ReliefSource s = sourceOf(t);
    const theatre::Corner& c = theatre::cornerOf(t.index);
    EXPECT_DOUBLE_EQ(s.corner.latitude, c.latitude);
    EXPECT_DOUBLE_EQ(s.corner.longitude, c.longitude);
    const double gridKm = kCellsPerGrid * reliefgen::kSampleSpacing / 1000.0;
    EXPECT_GE(s.gridsEast * gridKm, c.widthKm);
    EXPECT_GE(s.gridsNorth * gridKm, c.heightKm);
    // Every grid of a theatre can hold its coarse squares at once.
    EXPECT_LE(s.gridsEast * s.gridsNorth, kDefaultCoarseBlocks);
  }
  // Theatres 3 and 4 fly over the training island too.
  for (uint32_t t : {3u, 4u}) {
    EXPECT_EQ(theatre::cornerOf(t).latitude, theatre::cornerOf(0).latitude);
    EXPECT_EQ(theatre::cornerOf(t).longitude, theatre::cornerOf(0).longitude);
  }
}

TEST(TheatreGround, PlaceTablesListEverySourcePlaceInTheWorldsMetres) {
  for (const Theatre& t : kTheatres) {
    SCOPED_TRACE(t.name);
    const reliefgen::ReliefSource s = sourceOf(t);
    const std::vector<PlaceLine> table = placeTable(t);
    ASSERT_EQ(table.size(), s.places.size());
    for (size_t k = 0; k < table.size(); ++k) {
      const reliefgen::Place& p = s.places[k];
      double east = 0, north = 0;
      theatre::latLongToMetres(t.index, p.at.latitude, p.at.longitude, &east, &north);
      EXPECT_EQ(table[k].name, p.name);
      EXPECT_EQ(table[k].kind, reliefgen::placeKindName(p.kind));
      EXPECT_NEAR(table[k].east, east, 0.5) << p.name;
      EXPECT_NEAR(table[k].north, north, 0.5) << p.name;
      // Levelled as given, in the quadrant bitmaps' steps, or by the water
      // below the green band.
      const double height =
          std::fabs(table[k].height - p.height) < 6.3 ? p.height : reliefgen::beachHeight(p.height);
      EXPECT_NEAR(table[k].height, height, 6.3) << p.name;
    }
  }
}

TEST(TheatreGround, HeightFilesMatchThePlacesAndTheSea) {
  for (const Theatre& t : kTheatres) {
    SCOPED_TRACE(t.name);
    const reliefgen::ReliefSource s = sourceOf(t);
    for (const PlaceLine& p : placeTable(t))
      EXPECT_EQ(fileHeight(t, s, p.east, p.north), p.height) << p.name;
    for (const reliefgen::LatLong& sea : t.sea) {
      double east = 0, north = 0;
      theatre::latLongToMetres(t.index, sea.latitude, sea.longitude, &east, &north);
      EXPECT_EQ(fileHeight(t, s, east, north), 0.0) << sea.latitude << " " << sea.longitude;
    }
  }
}

// The build makes the same ground on every run.
TEST(TheatreGround, BuiltHeightsEqualAFreshRun) {
  testsupport::TempFolder folder;
  for (const std::string name : {"kauaui", "tunis"}) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(
        reliefgen::makeGround(std::string(ULMARA_SOURCE_DIR) + "/data/terrain/" + name + ".txt",
                              folder.file(name), folder.file("places.txt"), error))
        << error;
    std::vector<std::string> files = {".png"};
    if (name == "kauaui") files = {"_NE.bmp", "_NW.bmp", "_SE.bmp", "_SW.bmp"};
    for (const std::string& suffix : files) {
      std::string built, fresh;
      ASSERT_TRUE(tools::readFile(std::string(ULMARA_HEIGHTS_DIR) + "/" + name + suffix, built));
      ASSERT_TRUE(tools::readFile(folder.file(name + suffix), fresh));
      EXPECT_TRUE(built == fresh) << suffix;
    }
    std::string built, fresh;
    ASSERT_TRUE(
        tools::readFile(std::string(ULMARA_GAME_DIR) + "/data/" + name + "_places.txt", built));
    ASSERT_TRUE(tools::readFile(folder.file("places.txt"), fresh));
    EXPECT_EQ(built, fresh);
  }
}

// Through the terrain itself, as the simulation asks it: every grid of the
// theatre loads, the towns and airfields stand at their table's height, and
// the sea is at nought and of the water class.
TEST(TheatreGround, TheTerrainGivesThePlacesTheirHeightsAndTheSeaNought) {
  for (const Theatre& t : kTheatres) {
    SCOPED_TRACE(t.name);
    const reliefgen::ReliefSource s = sourceOf(t);
    TerrainDatabase terrain;
    const std::string path = std::string(ULMARA_GAME_DIR) + "/data/" + t.name + ".trn";
    ASSERT_TRUE(terrain.loadTerrain(path.c_str()));
    EXPECT_EQ(terrain.gridCount(), s.gridsEast * s.gridsNorth);
    EXPECT_EQ(terrain.textureCount(), 21);
    for (const PlaceLine& p : placeTable(t))
      EXPECT_NEAR(terrain.heightAt(int32_t(p.east), int32_t(p.north)), p.height, 20.0) << p.name;
    for (const reliefgen::LatLong& sea : t.sea) {
      double east = 0, north = 0;
      theatre::latLongToMetres(t.index, sea.latitude, sea.longitude, &east, &north);
      EXPECT_EQ(terrain.heightAt(int32_t(east), int32_t(north)), 0.0f);
      EXPECT_EQ(terrain.groundClassLetter(int32_t(east), int32_t(north)), 'w');
    }
    EXPECT_EQ(terrain.heightAt(-100, 100), kNoGroundHeight);
    // Every leaf cell found a tile for its corners' classes.
    for (int g = 0; g < terrain.gridCount(); ++g) {
      const terrain::GridData& data = terrain.grid(g)->data();
      ASSERT_EQ(data.tableLevels[0], 1);
      int untiled = 0;
      for (uint32_t entry : data.tables[0]) untiled += (entry & 0xFFFF) == 0;
      EXPECT_EQ(untiled, 0) << terrain.grid(g)->name();
    }
  }
}

}  // namespace
