// The relief generator: its sources, the water it finds inside shorelines,
// the levelled places and the height files it writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/common/ReadFile.h"
#include "tools/reliefgen/CoastLines.h"
#include "tools/reliefgen/HeightFiles.h"
#include "tools/reliefgen/Relief.h"
#include "tools/reliefgen/WaterMask.h"
#include "tools/terrainbuild/HeightPng.h"

namespace {

using namespace reliefgen;

// A square of `half` degrees about (lat, lon), closed.
CoastLine square(bool lake, double lat, double lon, double half) {
  return CoastLine{lake,
                   {{lat - half, lon - half},
                    {lat - half, lon + half},
                    {lat + half, lon + half},
                    {lat + half, lon - half},
                    {lat - half, lon - half}}};
}

// One grid at the equator, where a degree is 111 km both ways: an island of
// 18 km about (0.15, 0.15) with a lake of 4.4 km in it.
struct IslandFixture {
  Projection projection{{0.0, 0.0}};
  TheatreRaster raster{1, 1};
  std::vector<CoastLine> lines{square(false, 0.15, 0.15, 0.08), square(true, 0.15, 0.15, 0.02)};

  // Reads the sample nearest the point, so the point has to lie within the raster: the index is
  // not checked here.
  bool waterAt(double lat, double lon) const {
    double east = 0, north = 0;
    projection.toMetres({lat, lon}, &east, &north);
    return raster.water[raster.index(int(std::lround(east / kSampleSpacing)),
                                     int(std::lround(north / kSampleSpacing)))] != 0;
  }
};

// The island spans 0.07 to 0.23 degrees and the lake 0.13 to 0.17, both ways. The one sea point
// lies in the south-west, so water at (0.28, 0.28) shows that the fill went round the island. No
// sea point is given for the lake: its own flag has it filled.
TEST(WaterMask, SeaFillsUpToTheShoreAndLakesFillInside) {
  IslandFixture f;
  std::string error;
  ASSERT_TRUE(findWater(f.lines, {{0.01, 0.01}}, f.projection, f.raster, error)) << error;
  EXPECT_TRUE(f.waterAt(0.28, 0.28));   // the far corner of the sea
  EXPECT_FALSE(f.waterAt(0.15, 0.11));  // land between the shore and the lake
  EXPECT_FALSE(f.waterAt(0.07, 0.15));  // on the shore
  EXPECT_TRUE(f.waterAt(0.15, 0.15));   // the lake
  EXPECT_TRUE(f.waterAt(0.15, 0.06));   // just off the shore
}

TEST(WaterMask, AnOpenCoastFromEdgeToEdgeKeepsTheLandSide) {
  IslandFixture f;
  // The line runs north along longitude 0.2 and passes the raster's southern and northern edges,
  // so the fill from longitude 0.25 cannot get round its ends to the west.
  const std::vector<CoastLine> coast{CoastLine{false, {{-0.1, 0.2}, {0.4, 0.2}}}};
  std::string error;
  ASSERT_TRUE(findWater(coast, {{0.1, 0.25}}, f.projection, f.raster, error)) << error;
  EXPECT_TRUE(f.waterAt(0.1, 0.28));
  EXPECT_FALSE(f.waterAt(0.1, 0.1));
  // A diagonal coast is as tight as a straight one.
  IslandFixture g;
  // The line follows latitude = longitude, with the sea point south-east of it and the checked
  // point north-west. A fill that slipped between shore samples touching only at their corners
  // would flood that point.
  const std::vector<CoastLine> diagonal{CoastLine{false, {{-0.05, -0.05}, {0.35, 0.35}}}};
  ASSERT_TRUE(findWater(diagonal, {{0.05, 0.25}}, g.projection, g.raster, error)) << error;
  EXPECT_FALSE(g.waterAt(0.25, 0.05));
}

TEST(WaterMask, SeaPointsOnAShoreOrOutsideAreRefused) {
  // In turn: on the island's southern shore, beyond the northern edge, and south of the corner.
  // Each point gets its own fixture because findWater works on the raster it is given.
  for (const LatLong p : {LatLong{0.07, 0.15}, LatLong{0.5, 0.1}, LatLong{-0.01, 0.1}}) {
    IslandFixture f;
    std::string error;
    EXPECT_FALSE(findWater(f.lines, {p}, f.projection, f.raster, error));
    EXPECT_NE(error.find("lies outside the theatre or on a shore"), std::string::npos);
  }
}

// The places' order matters: the levelling test below pairs its flat radii with them by index, the
// airfield first and the town second.
ReliefSource islandSource() {
  ReliefSource s;
  s.corner = {0.0, 0.0};
  s.gridsEast = s.gridsNorth = 1;
  s.riseHeight = 50;
  s.riseDistance = 2000;
  s.hillHeight = 300;
  s.hillWavelength = 4000;
  s.peaks.push_back({"Hill", {0.20, 0.20}, 700, 3000});
  s.places.push_back({"Field", PlaceKind::Airfield, {0.15, 0.10}, 150});
  // Longitude 0.231 is 0.001 degrees, about 110 m, east of the shore at 0.23, so levelling this
  // place has to turn water into land.
  s.places.push_back({"Harbour", PlaceKind::Town, {0.15, 0.231}, 8});  // just off the shore
  return s;
}

TEST(Relief, LandRisesFromOneMetreAndTheWaterStaysAtNought) {
  IslandFixture f;
  std::string error;
  ASSERT_TRUE(findWater(f.lines, {{0.01, 0.01}}, f.projection, f.raster, error));
  const ReliefSource s = islandSource();
  // The order counts: the land is raised where the water mask leaves it dry, the places are
  // levelled into that land, and the rounding comes last so that it covers both.
  raiseLand(s, f.projection, f.raster);
  levelPlaces(s, f.projection, f.raster);
  roundHeights(f.raster);
  double highest = 0;
  for (size_t k = 0; k < f.raster.heights.size(); ++k) {
    if (f.raster.water[k])
      ASSERT_EQ(f.raster.heights[k], 0.0);
    else
      ASSERT_GE(f.raster.heights[k], 1.0);
    highest = std::max(highest, f.raster.heights[k]);
  }
  // The bound of 500 lies above the source's rise and hills together, 50 + 300 = 350, and below
  // the peak's 700.
  EXPECT_GT(highest, 500.0);  // the peak stands out of the hills
}

TEST(Relief, PlacesAreLevelAndAHarbourStandsAboveTheSea) {
  IslandFixture f;
  std::string error;
  ASSERT_TRUE(findWater(f.lines, {{0.01, 0.01}}, f.projection, f.raster, error));
  const ReliefSource s = islandSource();
  raiseLand(s, f.projection, f.raster);
  const std::vector<PlacedPlace> placed = levelPlaces(s, f.projection, f.raster);
  roundHeights(f.raster);
  ASSERT_EQ(placed.size(), 2u);
  const struct {
    double flatRadius;
  } kFlat[] = {{750.0}, {362.0}};  // an airfield: 1.5 km across; a town: its cell's corners
  // placed keeps the order of s.places, so one index serves both lists and kFlat. Distances are
  // taken from the position in metres that levelPlaces returns.
  for (size_t p = 0; p < placed.size(); ++p) {
    int samples = 0;
    for (int j = 0; j < f.raster.height; ++j)
      for (int i = 0; i < f.raster.width; ++i) {
        if (std::hypot(i * kSampleSpacing - placed[p].east, j * kSampleSpacing - placed[p].north) >
            kFlat[p].flatRadius)
          continue;
        ++samples;
        EXPECT_EQ(f.raster.heights[f.raster.index(i, j)], s.places[p].height) << s.places[p].name;
        EXPECT_FALSE(f.raster.water[f.raster.index(i, j)]);
      }
    // Without this count, a place whose circle held no sample would pass unchecked.
    EXPECT_GE(samples, 4) << s.places[p].name;
  }
}

// A leaf cell's corners lie within two samples of each other; the tiles
// never show green lowland or rock beside the sea, nor green beside rock.
TEST(Relief, NoCellHoldsClassesThatNoTileShowsTogether) {
  IslandFixture f;
  std::string error;
  ASSERT_TRUE(findWater(f.lines, {{0.01, 0.01}}, f.projection, f.raster, error));
  ReliefSource s = islandSource();
  // A rise to 90 m within 100 m of the shore would by itself put green beside the water, so the
  // classes stay apart only if the generator eases the heights there.
  s.riseHeight = 90;  // green lowland right up to the shore
  s.riseDistance = 100;
  s.peaks.push_back({"Crag", {0.12, 0.20}, 900, 700});  // rock out of the lowland
  // The town is asked for at 70 m, which is in the green band, but stands about 220 m off the
  // shore at 0.23. Its height has to give way, as the 49 m checked below shows.
  s.places.push_back({"Quay", PlaceKind::Town, {0.15, 0.232}, 70});
  raiseLand(s, f.projection, f.raster);
  const std::vector<PlacedPlace> placed = levelPlaces(s, f.projection, f.raster);
  roundHeights(f.raster);
  EXPECT_EQ(placed.back().height, 49.0);  // a town by the water, below the green band
  auto cls = [&](int i, int j) {
    const size_t k = f.raster.index(i, j);
    return f.raster.water[k] ? 'w' : landClassOf(f.raster.heights[k]);
  };
  int greens = 0, rocks = 0;
  // The windows start at every sample, not just at cell corners, so the check holds wherever the
  // cells begin. The bound of + 2 keeps the far corners inside the raster.
  for (int j = 0; j + 2 < f.raster.height; ++j)
    for (int i = 0; i + 2 < f.raster.width; ++i) {
      std::string seen;
      // Only the corners are read: for i = 4, j = 6 they are (4, 6), (6, 6), (4, 8) and (6, 8).
      // Class letters other than w, v and r may stand beside anything.
      for (int dj = 0; dj <= 2; dj += 2)
        for (int di = 0; di <= 2; di += 2) seen += cls(i + di, j + dj);
      greens += seen.find('v') != std::string::npos;
      rocks += seen.find('r') != std::string::npos;
      const bool w = seen.find('w') != std::string::npos;
      const bool v = seen.find('v') != std::string::npos;
      const bool r = seen.find('r') != std::string::npos;
      ASSERT_FALSE((w && v) || (w && r) || (v && r)) << seen << " at " << i << ", " << j;
    }
  // The pair check means something only if both classes occur in the raster, so their windows are
  // counted.
  EXPECT_GT(greens, 0);
  EXPECT_GT(rocks, 0);
}

TEST(Relief, PlacesWhoseLevelGroundOverlapsAreNamed) {
  IslandFixture f;
  ReliefSource s = islandSource();
  // No land is raised first, since the places' positions and extents are what is compared. Field
  // and Harbour are 0.131 degrees, about 14.5 km, apart. The second call levels the same raster
  // again with the village added.
  EXPECT_EQ(overlappingPlaces(levelPlaces(s, f.projection, f.raster)), "");
  s.places.push_back({"Village", PlaceKind::Town, {0.15, 0.112}, 150});  // 1.3 km from the field
  EXPECT_EQ(overlappingPlaces(levelPlaces(s, f.projection, f.raster)),
            "the level ground of \"Field\" and \"Village\" overlap");
}

TEST(HeightFiles, TheHeightPngHoldsTheTheatreNorthUp) {
  TheatreRaster raster(2, 1);
  // The factors 3 and 100 tell columns from rows, so a flipped or transposed image fails. The
  // largest value, 256 x 3 + 128 x 100 = 13568, fits in 16 bits.
  for (int j = 0; j < raster.height; ++j)
    for (int i = 0; i < raster.width; ++i) raster.heights[raster.index(i, j)] = i * 3 + j * 100;
  testsupport::TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeHeightPng(raster, folder.file("t.png"), error)) << error;
  HeightImage image;
  ASSERT_TRUE(readHeightPng(folder.file("t.png"), image, error)) << error;
  // The row length is fixed at 257, so this may be called only after the size checks below.
  auto at = [&](int column, int row) { return image.samples[size_t(row) * 257 + size_t(column)]; };
  ASSERT_EQ(image.width, 257);
  ASSERT_EQ(image.height, 129);
  EXPECT_EQ(at(0, 128), 0);            // the south-west corner: the bottom row
  EXPECT_EQ(at(5, 0), 5 * 3 + 12800);  // the north edge: the top row
  // Image row 100 is raster row 128 - 100 = 28, which gives 768 + 2800 = 3568.
  EXPECT_EQ(at(256, 100), 256 * 3 + 28 * 100);
}

TEST(HeightFiles, QuadrantBitmapsStoreTheSouthRowFirstInStepsOfSixPointThree) {
  // Each bitmap takes 128 x 128 samples, so the northern and eastern quadrants begin at index 128
  // and sample (131, 128) is column 3 of the north-east file's first row.
  TheatreRaster raster(2, 2);
  raster.heights[raster.index(128 + 3, 128 + 0)] = 100;  // the north-east grid's first row
  raster.heights[raster.index(0, 127)] = 1606;           // the south-west grid's last row
  raster.heights[raster.index(1, 0)] = 2;                // low land is still land
  raster.water[raster.index(2, 0)] = 1;
  testsupport::TempFolder folder;
  std::string error;
  ASSERT_TRUE(writeQuadrantBitmaps(raster, folder.file("k"), error)) << error;
  std::string ne, sw;
  ASSERT_TRUE(tools::readFile(folder.file("k_NE.bmp"), ne));
  ASSERT_TRUE(tools::readFile(folder.file("k_SW.bmp"), sw));
  ASSERT_EQ(ne.size(), 54u + 128 * 128 * 3);
  EXPECT_EQ(uint8_t(ne[54 + 3 * 3]), 16);           // 100 / 6.3
  EXPECT_EQ(uint8_t(sw[54 + 127 * 128 * 3]), 255);  // 1606 / 6.3
  // 2 / 6.3 would round to 0, the value water gets, so land is stored as 1 at least.
  EXPECT_EQ(uint8_t(sw[54 + 1 * 3]), 1);
  EXPECT_EQ(uint8_t(sw[54 + 2 * 3]), 0);
  EXPECT_EQ(quadrantHeight(100), 100.0);  // 16 x 6.3 = 100.8
  // 10 / 6.3 = 1.59 goes to step 2, and 12.6 loses its fraction.
  EXPECT_EQ(quadrantHeight(10), 12.0);
  // The nearest step would change the ground class: the one beside it.
  EXPECT_EQ(quadrantHeight(49), 44.0);    // not 8 x 6.3 = 50.4, green
  EXPECT_EQ(quadrantHeight(500), 497.0);  // not 80 x 6.3 = 504, rock
  // 99 / 6.3 = 15.7 would round to step 16; step 15 gives 94.5, cut to 94.
  EXPECT_EQ(quadrantHeight(99), 94.0);    // not 100.8, no longer green
}

TEST(ReliefSource, FaultsNameTheirLine) {
  const std::string head = "corner 36 10\ngrids 2 2\ncoast c.txt\nsea 36.1 10.1\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {head + "grids 0 3\n", "line 5: expected \"grids EAST NORTH\", 1 to 64 each"},
      {head + "corner 91 10\n", "line 5: expected \"corner LATITUDE LONGITUDE\""},
      {head + "town Tunis 36.8 10.2 10\n",
       "line 5: expected \"town \\\"NAME\\\" LATITUDE LONGITUDE HEIGHT\", 1 to 4000 m"},
      {head + "airfield \"A\" 36.8 10.2 0\n",
       "line 5: expected \"airfield \\\"NAME\\\" LATITUDE LONGITUDE HEIGHT\", 1 to 4000 m"},
      {head + "peak \"P\" 36.8 10.2 900 0\n",
       "line 5: expected \"peak \\\"NAME\\\" LATITUDE LONGITUDE HEIGHT RADIUS\""},
      {head + "hills 100 10\n",
       "line 5: expected \"hills HEIGHT WAVELENGTH\", the wavelength 512 m or more"},
      {head + "output tiff\n", "line 5: expected \"output png\" or \"output quadrants\""},
      {head + "sea 36 10 4\n", "line 5: unexpected \"4\""},
      {head + "lake 1\n", "line 5: unknown key \"lake\""},
      {head + "aerodromes # none\n", "line 5: expected \"aerodromes FILE...\""},
      {"grids 2 2\ncoast c.txt\nsea 36.1 10.1\n",
       "a theatre needs its \"corner\", \"grids\", \"coast\" and at least one \"sea\" point"},
      {"corner 36 10\ngrids 3 2\ncoast c.txt\nsea 36.1 10.1\noutput quadrants\n",
       "the quadrant output is for 2 x 2 grids"},
  };
  for (const Case& c : cases) {
    ReliefSource source;
    std::string error;
    EXPECT_FALSE(parseReliefSource(c.text, source, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  ReliefSource source;
  std::string error;
  // A # inside quotes belongs to the name, while the one after the height starts a comment.
  ASSERT_TRUE(parseReliefSource(head + "town \"Port # 2\" 36.5 10.5 7 # quoted\n", source, error))
      << error;
  EXPECT_EQ(source.places.at(0).name, "Port # 2");
}

TEST(CoastLines, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"36.1 10.2\n", "line 1: a point outside a line"},
      {"shore 1\n", "line 1: expected \"shore COUNT\", 2 or more points"},
      {"shore 3\n36 10\n37 11\nlake 2\n",
       "line 4: the line before has 1 points fewer than it says"},
      {"lake 2\n36 10\n", "the last line has 1 points fewer than it says"},
      {"shore 2\n36 10\n36 x\n", "line 3: expected \"LATITUDE LONGITUDE\""},
      {"shore 2\n36 10\n36 11 12\n", "line 3: unexpected \"12\""},
  };
  for (const Case& c : cases) {
    std::vector<CoastLine> lines;
    std::string error;
    EXPECT_FALSE(parseCoastLines(c.text, lines, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::vector<CoastLine> lines;
  std::string error;
  // The lake's last point repeats its first, 1 2, which makes it closed; the shore runs from 3 4
  // to 5 6 and stays open.
  ASSERT_TRUE(parseCoastLines("# c\nlake 3\n1 2\n1.5 2\n1 2\nshore 2\n3 4\n5 6\n", lines, error));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].lake && lines[0].closed());
  EXPECT_FALSE(lines[1].lake || lines[1].closed());
}

}  // namespace
