// One sub-step of the flight models of all 47 types, against a point mass
// with drag and gravity stepped as often, in the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Core/code/ResourceStream.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/specs/AircraftSpecs.h"
#include "bench/support/RatioReporter.h"

namespace {

constexpr float kStep = 0.05f;

std::vector<std::unique_ptr<aircraft::FMAircraft>> allTypes() {
  // The game folder's tables, from the build's data folder.
  if (chdir(ULMARA_GAME_DATA_DIR_FOR_BENCH) != 0) return {};
  ResourceStream::resetLookup();
  std::vector<std::unique_ptr<aircraft::FMAircraft>> models;
  for (int type = 0; type < aircraft::kAircraftTypeCount; ++type) {
    auto fm = aircraft::FMAircraft::create(type, 0);
    if (!fm) return {};
    fm->initialize({0.0f, 0.0f, 10000.0f}, {0.0f, 0.0f, 0.0f}, 300.0f);
    fm->state().throttle = 100.0f;
    models.push_back(std::move(fm));
  }
  return models;
}

void FlightModelsOfAllTypes(benchmark::State& state) {
  auto models = allTypes();
  if (models.empty()) {
    state.SkipWithError("the aircraft tables are not in the build's data folder");
    return;
  }
  for (auto _ : state) {
    for (auto& fm : models) {
      fm->computeForces(kStep, 10000.0f, false);
      fm->integrate(kStep);
      // Held at its start so every step is cruising flight, not a dive.
      fm->state().position.z = 3048.0f;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(models.size()));
}

struct PointMass {
  float x, y, z, vx, vy, vz, dragPerMass;
};

// The fair reference: 47 point masses with quadratic drag and gravity.
void PointMassesWithDrag(benchmark::State& state) {
  std::vector<PointMass> masses(aircraft::kAircraftTypeCount,
                                PointMass{0.0f, 0.0f, 3048.0f, 0.0f, 90.0f, 0.0f, 0.0004f});
  for (auto _ : state) {
    for (PointMass& m : masses) {
      const float speed = std::sqrt(m.vx * m.vx + m.vy * m.vy + m.vz * m.vz);
      const float drag = m.dragPerMass * speed;
      m.vx -= drag * m.vx * kStep;
      m.vy -= drag * m.vy * kStep;
      m.vz -= (drag * m.vz + 9.80665f) * kStep;
      m.x += m.vx * kStep;
      m.y += m.vy * kStep;
      m.z = 3048.0f;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(masses.size()));
}

BENCHMARK(FlightModelsOfAllTypes);
BENCHMARK(PointMassesWithDrag);

}  // namespace

BENCHMARK_RATIO("the flight models of all types against point masses with drag",
                "FlightModelsOfAllTypes", "PointMassesWithDrag");
