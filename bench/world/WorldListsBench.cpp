// The world's x-sorted lists and windowed walks against plain scans of the
// same objects: 300 ground objects over 60 km, 2,000 walks of a 1 km window
// (the ground hit tests of a frame's projectiles).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/ObjectClass.h"

namespace {

constexpr int kObjects = 300;
constexpr int kWalks = 2000;
constexpr float kSpan = 60000.0f;
constexpr float kHalfWindow = 500.0f;

struct Ground : Entity {
  explicit Ground(uint32_t objectClass) : Entity(objectClass, 0, 0, 0) {}
};

std::vector<float> spread(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> x(0.0f, kSpan);
  std::vector<float> out(static_cast<size_t>(n));
  for (float& v : out) v = x(random);
  return out;
}

// Makes the objects at xs and files them in the class's list.
std::vector<Ground*> place(EntityWorld& world, uint32_t objectClass, const std::vector<float>& xs) {
  std::vector<Ground*> made;
  for (float x : xs) {
    auto* g = new Ground(objectClass);
    g->setPosition(Point3F(x, 0, 0));
    world.add(g);
    made.push_back(g);
  }
  return made;
}

void placeObjects(benchmark::State& state, uint32_t objectClass) {
  const std::vector<float> xs = spread(kObjects, 1);
  for (auto _ : state) {
    EntityWorld world;  // deletes the objects when it goes
    place(world, objectClass, xs);
    benchmark::DoNotOptimize(world.getClassHead(objectClass));
  }
}

void BM_PlaceInSortedList(benchmark::State& state) { placeObjects(state, kClassBuildings); }
void BM_AppendToPlainList(benchmark::State& state) { placeObjects(state, kClassAircraft); }

// Counts the objects within each window, exactly: through the list's x
// window, or (the reference) by testing every object.
void countInWindows(benchmark::State& state, bool windowed) {
  EntityWorld world;
  place(world, kClassBuildings, spread(kObjects, 1));
  const std::vector<float> centres = spread(kWalks, 2);
  for (auto _ : state) {
    int found = 0;
    for (float centre : centres) {
      WorldIterator* it = world.acquireIterator();
      it->selectClass(kClassBuildings);
      if (windowed) it->setXWindow(centre, kHalfWindow);
      for (Entity* e = it->first(); e; e = it->next()) {
        const float dx = e->getPosition()->x - centre;
        found += dx >= -kHalfWindow && dx <= kHalfWindow;
      }
      world.releaseIterator(it);
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_WindowedWalks(benchmark::State& state) { countInWindows(state, true); }
void BM_PlainScans(benchmark::State& state) { countInWindows(state, false); }

BENCHMARK(BM_PlaceInSortedList);
BENCHMARK(BM_AppendToPlainList);
BENCHMARK(BM_WindowedWalks);
BENCHMARK(BM_PlainScans);

}  // namespace

BENCHMARK_RATIO("placing in a sorted list against appending to a plain one", "BM_PlaceInSortedList",
                "BM_AppendToPlainList");
BENCHMARK_RATIO("windowed walks against plain scans", "BM_WindowedWalks", "BM_PlainScans");
