// The landmark files of the theatres the Fly Now screen offers, as the
// campaign reads them: each must carry what the mission generators ask of
// a theatre, and the test names what is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "shell/campaign/Landmarks.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr uint32_t kFlyNowTheatres = 3;       // 0 to 2
constexpr float kNeighbourReach = 48280.32f;  // metres: 30 miles
constexpr uint8_t kAerodrome = 0;
// The landmark types the attack, escort and fighter missions pick targets from.
const std::set<uint8_t> kTargetTypes = {0,  1,  2,  3,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                        31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};

bool axis(uint8_t side) { return side < 2; }

TEST(DefaultLandmarks, EachFlyNowTheatreHasBasesTargetsAndLinksEveryPlace) {
  testsupport::ScopedCurrentFolder inGame(testsupport::gameFolder());
  for (uint32_t theatre = 0; theatre < kFlyNowTheatres; ++theatre) {
    SCOPED_TRACE(theatre);
    campaign::LandmarkTable table;
    ASSERT_TRUE(table.LoadTheatre(theatre));
    std::vector<campaign::Landmark> places;
    for (const campaign::Landmark* l = table.First(); l; l = table.Next()) places.push_back(*l);
    ASSERT_FALSE(places.empty());
    std::set<uint8_t> aerodromeSides;
    bool axisTarget = false, alliedTarget = false;
    for (size_t i = 0; i < places.size(); ++i) {
      const campaign::Landmark& l = places[i];
      EXPECT_EQ(l.id, i) << l.name << ": its id is not its place in the file";
      if (l.type == kAerodrome) aerodromeSides.insert(l.side);
      if (kTargetTypes.count(l.type)) (axis(l.side) ? axisTarget : alliedTarget) = true;
      float nearest = INFINITY;
      for (size_t j = 0; j < places.size(); ++j)
        if (j != i) nearest = std::min(nearest, std::hypot(places[j].x - l.x, places[j].y - l.y));
      EXPECT_LE(nearest, kNeighbourReach) << l.name << " has no neighbour within 30 miles";
    }
    // Routes go from place to place within 30 miles: every place must be
    // reached so from the first, or flights to it find no way.
    std::vector<bool> reached(places.size(), false);
    std::vector<size_t> open = {0};
    reached[0] = true;
    while (!open.empty()) {
      const campaign::Landmark& from = places[open.back()];
      open.pop_back();
      for (size_t j = 0; j < places.size(); ++j) {
        if (reached[j] || std::hypot(places[j].x - from.x, places[j].y - from.y) > kNeighbourReach)
          continue;
        reached[j] = true;
        open.push_back(j);
      }
    }
    for (size_t i = 0; i < places.size(); ++i)
      EXPECT_TRUE(reached[i]) << places[i].name << " is not linked with " << places[0].name;
    for (uint8_t side = 0; side < 4; ++side)
      EXPECT_TRUE(aerodromeSides.count(side)) << "no aerodrome of side " << int(side);
    EXPECT_TRUE(axisTarget) << "nothing of the Axis for the Allies to attack";
    EXPECT_TRUE(alliedTarget) << "nothing of the Allies for the Axis to attack";
  }
}

}  // namespace
