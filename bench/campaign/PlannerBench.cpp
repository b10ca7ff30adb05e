// Building the flight-path planner over a full target list, against the
// work it saves: one route search over the matrices it builds.

#include "records/TransData.h"
#include "shell/campaign/FlightPaths.h"
#include "shell/campaign/TargetList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include "bench/support/RatioReporter.h"

namespace {

// 200 targets scattered over a theatre of 400 by 300 km, of every side and type.
std::unique_ptr<campaign::TargetList> fullList() {
  auto list = std::make_unique<campaign::TargetList>();
  std::mt19937 random(1942);
  std::uniform_real_distribution<float> x(0, 400000), y(0, 300000);
  for (uint32_t i = 0; i < campaign::TargetList::kCapacity; ++i) {
    campaign::Target& t = *list->Add();
    t.landmark = i;
    t.x = x(random);
    t.y = y(random);
    t.side = random() % 4;
    t.type = random() % 12;
    campaign::ApplyThreat(t);
  }
  return list;
}

void BM_BuildPlanner(benchmark::State& state) {
  auto list = fullList();
  auto data = std::make_unique<TransData>();
  for (auto _ : state) {
    campaign::FlightPaths paths(*data, *list);
    benchmark::DoNotOptimize(paths.NodeCount());
  }
}
BENCHMARK(BM_BuildPlanner)->Unit(benchmark::kMicrosecond);

void BM_SearchOverBuiltPlanner(benchmark::State& state) {
  auto list = fullList();
  auto data = std::make_unique<TransData>();
  campaign::FlightPaths paths(*data, *list);
  // The two targets farthest apart along x, so the search spans the theatre.
  uint32_t west = 0, east = 0;
  for (uint32_t i = 0; i < list->Count(); ++i) {
    if (list->EntryAt(i)->x < list->EntryAt(west)->x) west = i;
    if (list->EntryAt(i)->x > list->EntryAt(east)->x) east = i;
  }
  for (auto _ : state) {
    uint32_t count = 0;
    float cost = 0, length = 0;
    KVShell::KVWayPoint* first =
        paths.FindPath(list->EntryAt(west), list->EntryAt(east), &count, &cost, &length, 0);
    benchmark::DoNotOptimize(cost);
    data->DeleteWaypts(first);
  }
}
BENCHMARK(BM_SearchOverBuiltPlanner)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_RATIO("building the planner against one route search over what it builds",
                "BM_BuildPlanner", "BM_SearchOverBuiltPlanner");
