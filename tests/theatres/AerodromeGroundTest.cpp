// The aerodromes' ground: the relief generator levels a runway along each
// landmark aerodrome's heading and clears its climb-out, and in the built
// terrain of every theatre each aerodrome's runway is level and a climb of
// 1 in 20 from its end clears the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "terrain/database/TerrainDatabase.h"
#include "tests/support/TempFolder.h"
#include "tools/common/ReadFile.h"
#include "tools/reliefgen/Aerodromes.h"
#include "tools/reliefgen/MakeGround.h"
#include "tools/reliefgen/TheatreRaster.h"

namespace {

using namespace reliefgen;

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Points along an aerodrome's heading: `along` metres ahead of the landmark
// and `across` to its right.
struct Heading {
  double east, north, dx, dy;
  explicit Heading(const Aerodrome& a)
      : east(a.east),
        north(a.north),
        dx(std::sin(a.headingDegrees * kDegreesToRadians)),
        dy(std::cos(a.headingDegrees * kDegreesToRadians)) {}
  double x(double along, double across) const { return east + along * dx + across * dy; }
  double y(double along, double across) const { return north + along * dy - across * dx; }
};

// The height of the raster's sample nearest a point.
double sampleAt(const TheatreRaster& r, double east, double north) {
  return r.heights[r.index(int(std::lround(east / kSampleSpacing)),
                           int(std::lround(north / kSampleSpacing)))];
}

// One grid of land rising 1 in 10 to the east from 1 m, a hill of 800 m
// ahead of an aerodrome in its middle heading east, and the sea on its
// northern fifth.
struct SlopeFixture {
  TheatreRaster raster{1, 1};
  Aerodrome field{"Slope Field", 12000, 12000, 90};
  std::vector<uint8_t> keep = std::vector<uint8_t>(raster.heights.size(), 0);

  SlopeFixture() {
    for (int j = 0; j < raster.height; ++j)
      for (int i = 0; i < raster.width; ++i) {
        const size_t k = raster.index(i, j);
        raster.water[k] = j > raster.height * 4 / 5;
        const double x = i * kSampleSpacing, y = j * kSampleSpacing;
        const double hill = std::max(0.0, 800.0 - std::hypot(x - 18000, y - 12000) / 4);
        raster.heights[k] = raster.water[k] ? 0.0 : 1.0 + x / 10 + hill;
      }
  }
};

TEST(AerodromeGround, TheRunwayIsLevelAtItsParkingHeightAndTheClimbOutIsClear) {
  SlopeFixture f;
  const TheatreRaster natural = f.raster;
  std::vector<LevelledAerodrome> levelled;
  std::string error;
  ASSERT_TRUE(levelAerodromes({f.field, f.field}, f.keep, f.raster, levelled, error)) << error;
  ASSERT_EQ(levelled.size(), 1u);         // the same aerodrome twice is one
  EXPECT_EQ(levelled[0].height, 1201.0);  // the slope's height where the flights park
  const Heading h(f.field);
  for (double along = -kRunwayBehind; along <= kRunwayAhead; along += 64)
    for (double across : {-kRunwayHalfWidth, 0.0, kRunwayHalfWidth})
      EXPECT_EQ(sampleAt(f.raster, h.x(along, across), h.y(along, across)), levelled[0].height)
          << along << " " << across;
  // The hill 6 km ahead is cut down to the climb; the ground well beside
  // the climb-out is left as it was.
  for (double ahead = 0; ahead <= 8000; ahead += 256)
    EXPECT_LE(sampleAt(f.raster, h.x(kRunwayAhead + ahead, 0), h.y(kRunwayAhead + ahead, 0)),
              levelled[0].height + kClimbOutGradient * ahead + 0.5)
        << ahead;
  EXPECT_LT(sampleAt(f.raster, 18000, 12000), sampleAt(natural, 18000, 12000) - 1000);
  EXPECT_EQ(sampleAt(f.raster, 18000, 7000), sampleAt(natural, 18000, 7000));
}

TEST(AerodromeGround, KeptSamplesStayAndRunwaysThatMeetShareOneLevel) {
  SlopeFixture f;
  // A sample of a town in the band about the runway, 1250 m south of it.
  const size_t town = f.raster.index(int(13000 / kSampleSpacing), int(10800 / kSampleSpacing));
  f.keep[town] = 1;
  const TheatreRaster natural = f.raster;
  Aerodrome beside = f.field;
  beside.name = "Slope Field East";
  beside.east += 1500;
  std::vector<LevelledAerodrome> levelled;
  std::string error;
  ASSERT_TRUE(levelAerodromes({f.field, beside}, f.keep, f.raster, levelled, error)) << error;
  ASSERT_EQ(levelled.size(), 2u);
  EXPECT_EQ(levelled[1].height, levelled[0].height);
  EXPECT_EQ(f.raster.heights[town], natural.heights[town]);
  EXPECT_LT(f.raster.heights[town + 1], natural.heights[town + 1] - 10);  // eased, beside it
}

TEST(AerodromeGround, ARunwayIntoTheWaterIsRefused) {
  SlopeFixture f;
  f.field.north = 26000;  // 300 m short of the shore
  f.field.headingDegrees = 0;
  std::vector<LevelledAerodrome> levelled;
  std::string error;
  EXPECT_FALSE(levelAerodromes({f.field}, f.keep, f.raster, levelled, error));
  EXPECT_NE(error.find("\"Slope Field\" runs into the water"), std::string::npos) << error;
}

TEST(AerodromeGround, LandmarkSourcesGiveTheirAerodromesOrNameTheFaultyLine) {
  std::vector<Aerodrome> found;
  std::string error;
  ASSERT_TRUE(
      readAerodromes("# comment\nID,TYPE,X,Y,HEADING,NAME\n0,0,100,200,45,Field\n"
                     "1,1,300,400,0,Town\n2,0, 500 ,600,270,Strip\r\n",
                     found, error))
      << error;
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1].name, "Strip");
  EXPECT_EQ(found[1].east, 500.0);
  EXPECT_EQ(found[1].headingDegrees, 270.0);
  const struct {
    const char* csv;
    const char* fault;
  } faults[] = {
      {"ID,TYPE,X,Y,NAME\n0,0,1,2,F\n", "line 1: no TYPE, X, Y, HEADING or NAME"},
      {"TYPE,X,Y,HEADING,NAME\n0,1,2,north,F\n", "line 2: TYPE, X, Y or HEADING"},
      {"TYPE,X,Y,HEADING,NAME\n\n0,1,2\n", "line 3: TYPE, X, Y or HEADING"},
  };
  for (const auto& c : faults) {
    std::vector<Aerodrome> out;
    EXPECT_FALSE(readAerodromes(c.csv, out, error)) << c.csv;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

// A whole ground made from a source whose landmarks put a runway across a
// town's level ground, or whose landmark file is missing.
TEST(AerodromeGround, TheGroundIsRefusedWhereARunwayCrossesATownOrItsLandmarksAreMissing) {
  testsupport::TempFolder folder;
  folder.write("coast.txt", "shore 5\n0.05 0.05\n0.05 0.25\n0.25 0.25\n0.25 0.05\n0.05 0.05\n");
  const std::string source =
      "corner 0 0\ngrids 1 1\ncoast coast.txt\nsea 0.01 0.01\nrise 100 3000\n"
      "town \"Hilltown\" 0.15 0.15 200\naerodromes landmarks.csv\n";
  folder.write("island.txt", source);
  std::string error;
  EXPECT_FALSE(makeGround(folder.file("island.txt"), folder.file("heights"),
                          folder.file("places.txt"), error));
  EXPECT_NE(error.find("cannot read " + folder.file("landmarks.csv")), std::string::npos) << error;
  // The town stands at 16.7 km east and north; the runway passes 400 m south of it.
  folder.write("landmarks.csv", "ID,TYPE,X,Y,HEADING,NAME\n0,0,15700,16280,90,Low Field\n");
  EXPECT_FALSE(makeGround(folder.file("island.txt"), folder.file("heights"),
                          folder.file("places.txt"), error));
  EXPECT_NE(error.find("crosses the level ground of \"Hilltown\""), std::string::npos) << error;
  folder.write("landmarks.csv", "ID,TYPE,X,Y,HEADING,NAME\n0,0,15700,10000,90,Low Field\n");
  EXPECT_TRUE(makeGround(folder.file("island.txt"), folder.file("heights"),
                         folder.file("places.txt"), error))
      << error;
}

// Every theatre's aerodromes as the flights meet them in the built terrain.
TEST(AerodromeGround, EveryAerodromesRunwayIsLevelAndItsClimbOutClearsTheGround) {
  const char* terrains[] = {"kauaui", "sicily", "tunis", "kauaui", "kauaui"};
  constexpr double kLevelWithin = 1.0;  // metres over the runway
  // The quadrant bitmaps hold heights in steps of 6.3 m.
  constexpr double kClimbMargin = 6.3;
  for (int theatre = 0; theatre < 5; ++theatre) {
    TerrainDatabase terrain;
    const std::string path = std::string(ULMARA_GAME_DIR) + "/data/" + terrains[theatre] + ".trn";
    ASSERT_TRUE(terrain.loadTerrain(path.c_str()));
    std::string csv, error;
    ASSERT_TRUE(tools::readFile(std::string(ULMARA_SOURCE_DIR) + "/data/landmarks/theatre" +
                                    std::to_string(theatre) + ".csv",
                                csv));
    std::vector<Aerodrome> aerodromes;
    ASSERT_TRUE(readAerodromes(csv, aerodromes, error)) << error;
    ASSERT_FALSE(aerodromes.empty());
    for (const Aerodrome& a : aerodromes) {
      SCOPED_TRACE("theatre " + std::to_string(theatre) + ", " + a.name);
      const Heading h(a);
      auto ground = [&](double along, double across) {
        return double(terrain.heightAt(int32_t(h.x(along, across)), int32_t(h.y(along, across))));
      };
      const double level = ground(0, 0);
      double lowest = level, highest = level;
      for (double along = -kRunwayBehind; along <= kRunwayAhead; along += 16)
        for (double across : {-kRunwayHalfWidth, 0.0, kRunwayHalfWidth}) {
          lowest = std::min(lowest, ground(along, across));
          highest = std::max(highest, ground(along, across));
        }
      EXPECT_LE(highest - lowest, kLevelWithin) << "from " << lowest << " to " << highest << " m";
      double worst = -1e9, at = 0;
      for (double ahead = 0; ahead <= kClimbOutLength; ahead += 32)
        for (double across : {-kRunwayHalfWidth, 0.0, kRunwayHalfWidth}) {
          const double above = ground(kRunwayAhead + ahead, across) -
                               (level + kClimbOutGradient * ahead + kClimbMargin);
          if (above > worst) worst = above, at = ahead;
        }
      EXPECT_LE(worst, 0.0) << "the ground rises " << worst << " m into the climb " << at
                            << " m past the runway";
    }
  }
}

}  // namespace
