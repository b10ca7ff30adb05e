#include "shell/campaign/FlightPaths.h"
#include "tests/campaign/PlannerFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>

using campaign::FlightPaths;
using campaign::Overlap;
using campaigntest::kMile;
using campaigntest::PlannerFixture;
using campaigntest::routeOf;

namespace {

struct OverlapCase {
  const char* name;
  float cx, cy, radius;  // the leg runs from (0, 0) to (1000, 0)
  float inside;
};

class OverlapGeometry : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapGeometry, MeasuresTheLegInsideTheCircle) {
  const OverlapCase& c = GetParam();
  EXPECT_NEAR(Overlap(c.cx, c.cy, c.radius, 0, 0, 1000, 0, 1000).inside, c.inside, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, OverlapGeometry,
    testing::Values(OverlapCase{"FootOnTheLeg", 500, 300, 500, 800},  // 2 * sqrt(500^2 - 300^2)
                    OverlapCase{"CircleWiderThanTheLeg", 500, 0, 5000, 1000},
                    OverlapCase{"NearTheStart", 100, 0, 300, 400},  // 100 + 300
                    OverlapCase{"OffTheStart", -100, 0, 300, 200},  // reaches 200 m in
                    OverlapCase{"OffTheEnd", 1100, 0, 300, 200},
                    OverlapCase{"FarOffTheEnd", 1400, 0, 300, 0},
                    OverlapCase{"PerpendicularAtTheRadius", 500, 300, 300, 0},
                    OverlapCase{"PerpendicularBeyond", 500, 301, 300, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapGeometry, ALegOfNoLengthHasNothingInside) {
  EXPECT_EQ(Overlap(0, 0, 100, 0, 0, 0, 0, 0).inside, 0);
}

TEST(FlightPaths, NeighboursReachExactlyThirtyMiles) {
  PlannerFixture f;
  f.add(0, 0, 0);
  f.add(48280.32f, 0, 0);
  f.add(0, 48281.32f, 0);
  f.add(0, 0, 1);  // at the first node's place
  FlightPaths paths(*f.data, *f.list);
  const campaign::Target& first = *f.list->EntryAt(0);
  ASSERT_EQ(first.neighbourCount, 1);
  EXPECT_EQ(first.neighbours[0], 1);
  EXPECT_EQ(f.list->EntryAt(3)->neighbourCount, 1);
  EXPECT_EQ(paths.LegCost(0, 0, 3), campaign::kNoLeg);
  EXPECT_EQ(paths.LegCost(0, 0, 2), campaign::kNoLeg);
  EXPECT_FLOAT_EQ(paths.Distance(1, 0), 48280.32f);
  // Octagonal metric: the longer axis plus half the shorter.
  EXPECT_FLOAT_EQ(paths.Distance(1, 2), 48281.32f + 48280.32f / 2);
}

TEST(FlightPaths, ALegClearOfHostileCirclesCostsItsLength) {
  PlannerFixture f;
  f.add(0, 0, 0, 0);          // own aerodrome, threat for the other side
  f.add(20000, 0, 0, 8);      // no threat
  f.add(20000, 15000, 0, 1);  // friendly threat beside the leg
  f.add(10000, 30000, 1, 1);  // hostile, its 2 km circle far from the leg
  f.add(10000, -1000, 1, 0);  // hostile, 8 km circle across leg 0-1 (for layer 0)
  FlightPaths paths(*f.data, *f.list);
  EXPECT_FLOAT_EQ(paths.LegCost(0, 1, 2), paths.Distance(1, 2));
  EXPECT_GT(paths.LegCost(0, 0, 1), paths.Distance(0, 1) * 1.1f);
  // For side 1 its own aerodrome is no threat, but side 0's are.
  EXPECT_GT(paths.LegCost(1, 0, 1), paths.Distance(0, 1));
}

// The cheapest costs to the goal over the planner's legs.
std::vector<double> referenceCosts(const FlightPaths& paths, uint32_t n, uint32_t goal, int layer) {
  std::vector<double> best(n, INFINITY);
  using Item = std::pair<double, uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  best[goal] = 0;
  open.push({0, goal});
  while (!open.empty()) {
    auto [cost, u] = open.top();
    open.pop();
    if (cost > best[u]) continue;
    for (uint32_t w = 0; w < n; ++w) {
      float leg = paths.LegCost(layer, u, w);
      if (leg < 0 || cost + leg >= best[w]) continue;
      best[w] = cost + leg;
      open.push({best[w], w});
    }
  }
  return best;
}

TEST(FlightPaths, SearchFindsTheCheapestRouteOnRandomGraphs) {
  std::mt19937 random(1941);
  std::uniform_real_distribution<float> place(0, 150000);
  for (int graph = 0; graph < 25; ++graph) {
    PlannerFixture f;
    uint32_t n = 6 + uint32_t(random() % 14);
    for (uint32_t i = 0; i < n; ++i)
      f.add(place(random), place(random), random() % 4, random() % 12);
    FlightPaths paths(*f.data, *f.list);
    for (int trial = 0; trial < 6; ++trial) {
      uint32_t start = random() % n, goal = random() % n;
      int layer = trial % 2;
      std::vector<double> expected = referenceCosts(paths, n, goal, layer);
      uint32_t count = 0;
      float cost = -1, length = -1;
      KVShell::KVWayPoint* first = paths.FindPath(f.list->EntryAt(start), f.list->EntryAt(goal),
                                                  &count, &cost, &length, layer);
      SCOPED_TRACE(testing::Message() << "graph " << graph << " from " << start << " to " << goal);
      if (std::isinf(expected[start])) {
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(count, 0u);
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), "ExtractBestPath Error -- No path was found.");
        continue;
      }
      ASSERT_NE(first, nullptr);
      EXPECT_NEAR(cost, expected[start], 1e-4 * (expected[start] + 1));
      std::vector<KVShell::KVWayPoint*> route = routeOf(first);
      ASSERT_EQ(route.size(), count);
      EXPECT_EQ(route.front()->landmark, int32_t(start));
      EXPECT_EQ(route.back()->landmark, int32_t(goal));
      float walked = 0;
      for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_EQ(route[i]->sequence, i);
        EXPECT_EQ(route[i]->previous, i ? route[i - 1] : nullptr);
        EXPECT_EQ(route[i]->goalLink, i + 1 < route.size() ? route[i + 1] : nullptr);
        if (i)
          walked += paths.Distance(uint32_t(route[i - 1]->landmark), uint32_t(route[i]->landmark));
      }
      EXPECT_NEAR(length, walked, 1.0f);
      f.data->DeleteWaypts(first);
    }
  }
}

TEST(FlightPaths, StartEqualToGoalGivesOneWayPoint) {
  PlannerFixture f;
  f.add(0, 0, 0, 0, 120);
  f.add(10000, 0, 1, 0);
  FlightPaths paths(*f.data, *f.list);
  uint32_t count = 0;
  float cost = -1, length = -1;
  KVShell::KVWayPoint* first =
      paths.FindPath(f.list->EntryAt(0), f.list->EntryAt(0), &count, &cost, &length, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_FLOAT_EQ(first->position.z, 120);
  EXPECT_TRUE(f.messages.empty());
}

TEST(FlightPaths, ShortHopsAreThinnedUntilTheNextWouldReachThirtyMiles) {
  // A corridor between two hostile fields: the cheap way follows the close
  // nodes along it rather than crossing a circle.
  PlannerFixture f;
  for (int i = 0; i <= 8; ++i) f.add(float(i) * 8 * kMile, 0, 0, 8);
  for (int i = 0; i < 8; ++i) {
    f.add(float(i) * 8 * kMile + 4 * kMile, 7 * kMile, 1, 0);
    f.add(float(i) * 8 * kMile + 4 * kMile, -7 * kMile, 1, 0);
  }
  FlightPaths paths(*f.data, *f.list);
  uint32_t count = 0;
  float cost = 0, length = 0;
  KVShell::KVWayPoint* first =
      paths.FindPath(f.list->EntryAt(0), f.list->EntryAt(8), &count, &cost, &length, 0);
  ASSERT_NE(first, nullptr);
  std::vector<int32_t> kept;
  for (auto* w : routeOf(first)) kept.push_back(w->landmark);
  // Along the line every node is a neighbour of the next three; whichever
  // chain the search takes, the kept points are never closer than needed.
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ(kept.front(), 0);
  EXPECT_EQ(kept.back(), 8);
  for (size_t i = 1; i + 1 < kept.size(); ++i) {
    float span = paths.Distance(uint32_t(kept[i - 1]), uint32_t(kept[i + 1]));
    EXPECT_GT(span, 30 * kMile) << "way point " << i << " could have been dropped";
  }
  EXPECT_LT(kept.size(), 9u);
  EXPECT_NEAR(length, 64 * kMile, 1.0f);
}

TEST(FlightPaths, PlannerFollowsTheListWhenItIsFilledAgain) {
  PlannerFixture f;
  f.add(0, 0, 0);
  FlightPaths paths(*f.data, *f.list);
  EXPECT_EQ(paths.NodeCount(), 1u);
  f.add(1000, 0, 0);
  f.add(2000, 0, 0);
  uint32_t count = 0;
  float cost = 0, length = 0;
  KVShell::KVWayPoint* first =
      paths.FindPath(f.list->EntryAt(0), f.list->EntryAt(2), &count, &cost, &length, 0);
  EXPECT_EQ(paths.NodeCount(), 3u);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(routeOf(first).back()->landmark, 2);
}

TEST(FlightPaths, MarkedThreatsWeighMoreUntilCleared) {
  PlannerFixture f;
  f.add(0, 0, 0, 8);
  f.add(40000, 0, 0, 8);
  f.add(20000, 3000, 1, 0);  // hostile aerodrome beside the leg
  FlightPaths paths(*f.data, *f.list);
  float before = paths.LegCost(0, 0, 1);
  float threat = f.list->EntryAt(2)->threat;
  uint32_t count = 0;
  float cost = 0, length = 0;
  KVShell::KVWayPoint* first =
      paths.FindPath(f.list->EntryAt(0), f.list->EntryAt(1), &count, &cost, &length, 0);
  ASSERT_EQ(count, 2u);
  paths.MarkThreats(first);
  EXPECT_FLOAT_EQ(f.list->EntryAt(2)->threat, threat * 2.5f);
  EXPECT_EQ(paths.LegCost(0, 0, 1), campaign::kRecomputeLeg);
  KVShell::KVWayPoint* again =
      paths.FindPath(f.list->EntryAt(0), f.list->EntryAt(1), &count, &cost, &length, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_GT(paths.LegCost(0, 0, 1), before);
  paths.ClearThreats();
  paths.ClearThreats();
  EXPECT_NEAR(f.list->EntryAt(2)->threat, threat, 1e-6);
  EXPECT_FLOAT_EQ(paths.LegCost(0, 0, 1), before);
}

}  // namespace
