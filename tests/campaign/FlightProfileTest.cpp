#include "shell/campaign/FlightPaths.h"
#include "tests/campaign/PlannerFixture.h"
#include "toolbox/random/TBRandom.h"

#include <gtest/gtest.h>

using campaign::FlightPaths;
using campaign::LegSeconds;
using campaigntest::kMile;
using campaigntest::PlannerFixture;
using campaigntest::routeOf;
using KVShell::KVWayPoint;

namespace {

struct NormaliseCase {
  float ground, height, expected;
};

TEST(FlightPaths, NormaliseRoundsToThousandsOfFeet) {
  const NormaliseCase cases[] = {
      {100, 0, 100},       // on the ground stays there
      {100, 2, 404},       // just above: the next thousand feet above the ground
      {100, 1000, 1319},   // 3281 ft above the ground: 4000 ft
      {50, 2000, 2133},    // from 6000 ft up: 7000 ft above sea level
      {0, 1828.8f, 1828},  // 6000 ft stays at 6000 ft
  };
  for (const NormaliseCase& c : cases) {
    PlannerFixture f;
    f.add(0, 0, 0, 8, c.ground);
    FlightPaths paths(*f.data, *f.list);
    KVWayPoint* w = f.data->NewWPoint();
    w->landmark = 0;
    w->position = Point3F(0, 0, c.ground + c.height);
    paths.NormaliseAltitude(w);
    EXPECT_FLOAT_EQ(w->position.z, c.expected) << "ground " << c.ground << " height " << c.height;
  }
}

TEST(FlightPaths, LegTimesFollowLevelClimbAndDiveSpeeds) {
  struct Case {
    float h, dz, seconds;
  };
  const Case cases[] = {
      {40233.6f, 0, 1000},                                        // 90 mph
      {40233.6f, 1000, 120 + (40233.6f - 4291.584f) / 40.2336f},  // climb first at 80 mph
      {1000, 1000, 120},                                          // too steep: the climb's time
      {40233.6f, -1000, 60 + (40233.6f - 2682.24f) / 40.2336f},   // dive at 100 mph
      {100, -1000, 60},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LegSeconds(0, 0, 500, c.h, 0, 500 + c.dz), c.seconds, 0.01f) << c.h << " " << c.dz;
}

// A route over the fixture's nodes by landmark id.
KVWayPoint* makeRoute(TransData& data, const std::vector<uint32_t>& nodes,
                      const campaign::TargetList& list) {
  KVWayPoint* first = nullptr;
  KVWayPoint* last = nullptr;
  for (uint32_t id : nodes) {
    KVWayPoint* w = data.NewWPoint();
    const campaign::Target& t = *const_cast<campaign::TargetList&>(list).EntryAt(id);
    w->landmark = int32_t(id);
    w->position = Point3F(t.x, t.y, t.altitude);
    w->sequence = last ? last->sequence + 1 : 0;
    w->previous = last;
    if (last) last->next = last->goalLink = w;
    if (!first) first = w;
    last = w;
  }
  return first;
}

TEST(FlightPaths, RouteTimesAscendFromTheAnchor) {
  PlannerFixture f;
  f.add(0, 0, 0);
  f.add(20000, 0, 0);
  f.add(40000, 10000, 0);
  FlightPaths paths(*f.data, *f.list);
  KVWayPoint* first = makeRoute(*f.data, {0, 1, 2}, *f.list);
  first->next->position.z = 1000;
  paths.TimeRoute(first->next, 3600000);
  std::vector<KVWayPoint*> r = routeOf(first);
  int32_t in = int32_t(1000 * LegSeconds(0, 0, 0, 20000, 0, 1000));
  int32_t out = int32_t(1000 * LegSeconds(20000, 0, 1000, 40000, 10000, 0));
  EXPECT_EQ(r[1]->time.get(), 3600000);
  EXPECT_EQ(r[0]->time.get(), 3600000 - in - 180000);  // three minutes to start up
  EXPECT_EQ(r[2]->time.get(), 3600000 + out);
  f.data->missionTime.set(8, 30, 0, 0);
  KVShell::FlightPlan flight;
  flight.firstWayPoint = first;
  paths.ShiftToMissionTime(&flight);
  EXPECT_EQ(r[0]->time.get(), (8 * 60 + 30) * 60000);
  EXPECT_EQ(r[2]->time.get() - r[0]->time.get(), in + 180000 + out);
}

TEST(FlightPaths, CruiseClimbsOverAHostileCircle) {
  PlannerFixture f;
  f.add(0, 0, 0, 8);
  f.add(20 * kMile, 0, 0, 8, 100);
  f.add(40 * kMile, 0, 0, 8);
  f.add(20 * kMile, 1000, 3, 0);  // an Allied aerodrome 1 km off the middle node
  FlightPaths paths(*f.data, *f.list);
  KVWayPoint* first = makeRoute(*f.data, {0, 1, 2}, *f.list);
  TBRandom::Reset();
  float cruise = paths.CruiseAltitude(first->next, -1);  // no band: only the threat counts
  const campaign::Target& threat = *f.list->EntryAt(3);
  float expected = 100 + threat.threatCeiling * std::sqrt(1 - 1000 / threat.threatRadius);
  EXPECT_FLOAT_EQ(cruise, std::trunc(expected));
  f.list->EntryAt(3)->side = 1;  // an Axis field is friendly to layer 0
  EXPECT_FLOAT_EQ(paths.CruiseAltitude(first->next, -1), 100);
}

TEST(FlightPaths, AltitudeProfileKeepsClimbsWithinTheAircraftAndEndsHighEnough) {
  // Out over a hostile coast to a target on high ground and back.
  PlannerFixture f;
  f.add(0, 0, 0, 0, 30);  // home aerodrome
  for (int i = 1; i <= 5; ++i)
    f.add(float(i) * 12 * kMile, float(i % 2) * 3000, 0, 8, 50 * float(i));
  f.add(72 * kMile, 0, 2, 2, 600);  // the target
  f.add(60 * kMile, 6000, 2, 5);    // hostile guns near the route
  f.add(36 * kMile, -4000, 3, 6);
  FlightPaths paths(*f.data, *f.list);
  std::vector<uint32_t> out = {0, 1, 2, 3, 4, 5, 6};
  std::vector<uint32_t> nodes = out;
  for (int i = 5; i >= 0; --i) nodes.push_back(uint32_t(i));
  KVWayPoint* first = makeRoute(*f.data, nodes, *f.list);
  std::vector<KVWayPoint*> r = routeOf(first);
  KVWayPoint* target = r[6];
  const float climbFeet = 0.05f;  // feet of climb per metre flown
  TBRandom::Reset();
  paths.SetAltitudes(target, climbFeet, 5);
  const float s = climbFeet * 0.3048f;
  auto ground = [&](KVWayPoint* w) { return paths.NodeAltitude(w->landmark); };
  EXPECT_EQ(r[0]->secondAction, 2u);
  EXPECT_FLOAT_EQ(r.back()->position.z, ground(r.back()) + 914.4f);
  EXPECT_EQ(r.back()->secondAction, 3u);
  for (size_t i = 1; i < r.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "way point " << i);
    EXPECT_GE(r[i]->position.z, ground(r[i]));
    EXPECT_LE(r[i]->position.z, 6200.0f);
    EXPECT_EQ(r[i]->firstAction, 4u);
    float d = paths.Distance(uint32_t(r[i - 1]->landmark), uint32_t(r[i]->landmark));
    float rise = r[i]->position.z - r[i - 1]->position.z;
    if (i >= 2 && i <= 6) {
      float allowed = (i == 6 ? std::max(d - kMile, 0.0f) : d) * s;
      EXPECT_LE(rise, allowed + 0.5f) << "climb into the target";
      EXPECT_LE(-rise, 2 * d * s + 0.5f) << "descent on the way out";
    }
    if (i > 7 && i + 1 < r.size()) {
      EXPECT_LE(-rise, d * s + 0.5f) << "descent on the way home";
    }
  }
}

}  // namespace
