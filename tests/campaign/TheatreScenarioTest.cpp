/*
 * Runs the steps behind a quick flight from end to end: landmarks become targets, two opposing
 * aerodromes are picked, each gets a squadron with a dogfight and a free flight, and a route is
 * planned between them. The same helper runs on a small generated theatre and on the one in the
 * game folder, so its checks state relations that hold for either map rather than fixed
 * coordinates. The current folder must be set before the helper runs, since it decides which
 * landmark file is read.
 */
#include "records/TransData.h"
#include "shell/campaign/Dogfight.h"
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/Mission.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/campaign/PlannerFixture.h"
#include "tests/support/TempFolder.h"
#include "toolbox/random/TBRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

using campaigntest::kMile;
using campaigntest::PlannerFixture;

namespace {

constexpr uint32_t kDefaultTheatre = 2;

// A theatre's file in `folder`: a grid of places 20 miles apart, sides by
// quarter of the map, an aerodrome of every side and hostile targets.
void writeSmallTheatre(const testsupport::TempFolder& folder) {
  std::vector<campaigntest::LandmarkSpec> specs;
  const uint8_t types[] = {0, 2, 5, 9, 6, 34, 40, 8};
  for (uint32_t row = 0; row < 6; ++row) {
    for (uint32_t column = 0; column < 8; ++column) {
      uint32_t id = uint32_t(specs.size());
      // Columns 0 to 3 give sides 0 and 1, the others 2 and 3; the lower three rows take the even
      // side. Column 5 of row 4 gets 2 + 1 = 3.
      uint8_t side = uint8_t((column < 4 ? 0 : 2) + (row < 3 ? 0 : 1));
      // Types shift by one place per row, which puts type 0 on every side: row 0 column 0 has side
      // 0, row 5 column 3 side 1, row 1 column 7 side 2 and row 3 column 5 side 3.
      specs.push_back({id, types[(row + column) % 8], side, float(column) * 20 * kMile,
                       float(row) * 20 * kMile, float(id % 5) * 100, "Place"});
    }
  }
  folder.write("Data/LNDMRKS2.DAT", campaigntest::landmarkFile(specs));
}

// The flights and the route the Fly Now screen asks of a theatre, made in
// the current folder.
void flyTheatre(PlannerFixture& f) {
  auto landmarks = std::make_unique<campaign::LandmarkTable>();
  f.data->theatre = kDefaultTheatre;
  f.list->BuildFromLandmarks(*landmarks, f.data->theatre, nullptr);
  ASSERT_GT(f.list->Count(), 1u) << "no landmarks in theatre " << kDefaultTheatre;
  // The limits start inside out so that the first target sets all four; the way points are held to
  // this box later.
  float west = 1e30f, east = -1e30f, south = 1e30f, north = -1e30f;
  for (uint32_t i = 0; i < f.list->Count(); ++i) {
    const campaign::Target& t = *f.list->EntryAt(i);
    west = std::min(west, t.x), east = std::max(east, t.x);
    south = std::min(south, t.y), north = std::max(north, t.y);
  }
  // An aerodrome of the Axis and one of the Allies.
  campaign::Target* axis = f.list->FindFirst(0, 0);
  if (!axis) axis = f.list->FindFirst(0, 1);
  campaign::Target* allies = f.list->FindFirst(0, 2);
  if (!allies) allies = f.list->FindFirst(0, 3);
  ASSERT_NE(axis, nullptr) << "no Axis aerodrome";
  ASSERT_NE(allies, nullptr) << "no Allied aerodrome";

  f.data->pilots.SetMasterList(true);
  f.data->squadrons.SetMaster(true);
  f.data->flights.SetMasterList(true);
  KVShell::Pilot* player = f.data->pilots.NewPilot("Player");
  player->player = 1;
  uint32_t playerIndex = f.data->pilots.AddPilot(player);
  campaign::Dogfight dogfight(*f.data, *f.list);
  TBRandom::Reset();
  for (const campaign::Target* home : {axis, allies}) {
    KVShell::KVSquad* squad = f.data->squadrons.NewSquad();
    squad->id = int32_t(f.data->squadrons.AddSquad(squad));
    squad->side = home->side;
    squad->homeLandmark = int32_t(home->landmark);
    squad->members[0] = playerIndex;
    squad->memberCount = 1;
    // The one player record moves to the new squadron on each pass, so the second flight is made
    // for the second home.
    player->squadron = uint32_t(squad->id);
    FlyNowSettings settings{};
    settings.pilotsPerFlight = 1;
    settings.playerAircraftType = 47;
    settings.dogfightAltitudeFeet = 8000;
    KVShell::FlightPlan* flight = dogfight.CreateFlight(settings);
    ASSERT_NE(flight, nullptr) << "dogfight from landmark " << home->landmark;
    EXPECT_EQ(flight->firstWayPoint->landmark, int32_t(home->landmark));
    KVShell::FlightPlan* free = dogfight.CreateFreeFlight(flight->aircraftType);
    ASSERT_NE(free, nullptr);
  }
  // Two homes with a dogfight and a free flight each.
  EXPECT_EQ(f.data->flights.GetNumFlights(), 4u);

  uint32_t count = 0;
  float cost = 0, length = 0;
  KVShell::KVWayPoint* first = dogfight.Planner().FindPath(axis, allies, &count, &cost, &length, 0);
  ASSERT_NE(first, nullptr) << "no route between landmarks " << axis->landmark << " and "
                            << allies->landmark;
  std::vector<KVShell::KVWayPoint*> route = campaigntest::routeOf(first);
  // The count reported by the planner must agree with the links actually walked.
  ASSERT_EQ(route.size(), count);
  EXPECT_EQ(route.back()->landmark, int32_t(allies->landmark));
  // Altitudes are set from the last way point, times from the first; the start time is 36,000,000,
  // ten hours in milliseconds.
  dogfight.Planner().SetAltitudes(route.back(), 2500, 5);
  dogfight.Planner().TimeRoute(first, 10 * 3600 * 1000);
  for (size_t i = 0; i < route.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "way point " << i);
    const KVShell::KVWayPoint* w = route[i];
    EXPECT_EQ(w->previous, i ? route[i - 1] : nullptr);
    EXPECT_GE(w->position.x, west);
    EXPECT_LE(w->position.x, east);
    EXPECT_GE(w->position.y, south);
    EXPECT_LE(w->position.y, north);
    if (i) {
      // Strictly later, so two way points sharing a time would fail.
      EXPECT_GT(w->time.get(), route[i - 1]->time.get());
    }
  }
}

TEST(TheatreScenario, FlightsAndARouteOnASmallTheatre) {
  testsupport::TempFolder folder;
  writeSmallTheatre(folder);
  testsupport::ScopedCurrentFolder here(folder.path());
  PlannerFixture f;
  flyTheatre(f);
}

TEST(TheatreScenario, FlightsAndARouteOnTheDefaultTheatre) {
  testsupport::ScopedCurrentFolder here(testsupport::gameFolder());
  PlannerFixture f;
  flyTheatre(f);
}

}  // namespace
